#pragma once
// The hiragana readings of the words of a Japanese text.

#include <expected>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace core::JapaneseReadings {

// No dictionary could be loaded: there is nothing to read words with.
struct Unavailable {
  std::string why;  // for a person: the folders tried, and what to do
};

// One entry per word that has a reading, in text order; the time taken grows
// with the text's length, not faster. Runs on the dictionary
// MecabDictionary::find() gives, looked for on the first call with text;
// safe to call from any thread (callers take turns). An empty text has no
// words, with or without a dictionary.
std::expected<std::vector<std::string>, Unavailable> readings(std::string_view utf8);

// What readings() runs on, for one MeCab dictionary folder: the word
// splitter, the two script transforms and a memo of their results. One
// instance serves one thread at a time. A dictionary that cannot be loaded
// gives only empty lists.
class Reader {
 public:
  explicit Reader(const std::string& dictionaryDir);
  ~Reader();
  Reader(const Reader&) = delete;
  Reader& operator=(const Reader&) = delete;

  bool loaded() const { return parts_ != nullptr; }
  std::vector<std::string> readings(std::string_view utf8);

 private:
  struct Parts;
  std::unique_ptr<Parts> parts_;
};

}  // namespace core::JapaneseReadings
