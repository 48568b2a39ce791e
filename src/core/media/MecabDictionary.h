#pragma once
// The IPA dictionary MeCab reads Japanese words with, found in this order:
// the folder VELIMAR_MECAB_DICDIR names (alone: a folder chosen by hand is
// never silently replaced by another), the folder ipadic-utf8 beside the
// program, then the system's: ipadic-utf8 or ipadic below mecab-config
// --dicdir, Debian's /var/lib/mecab/dic/ipadic-utf8 and Fedora's
// /usr/lib64/mecab/dic/ipadic. A folder serves when MeCab loads it, its
// charset is UTF-8 and it gives the readings the IPA dictionary gives.

#include <optional>
#include <string>
#include <vector>

namespace core::MecabDictionary {

inline constexpr const char* folderVariable = "VELIMAR_MECAB_DICDIR";

struct Lookup {
  std::optional<std::string> folder;  // the dictionary to read with
  std::vector<std::string> rejected;  // each folder tried before it, and why it did not serve
  // One line for a person: where the dictionary is, or why there is none.
  std::string summary() const;
};

Lookup find();

}  // namespace core::MecabDictionary
