#include "core/media/JapaneseReadings.h"

#include <mecab.h>
#include <unicode/translit.h>
#include <unicode/uniset.h>
#include <unicode/ustring.h>

#include <array>
#include <functional>
#include <mutex>
#include <optional>
#include <unordered_map>

#include "core/media/BestPath.h"
#include "core/media/KanaReading.h"
#include "core/media/MecabDictionary.h"
#include "core/media/ReadingSegments.h"

namespace core::JapaneseReadings {

namespace {

// IPA dictionary features: comma-separated, part of speech first, the
// katakana reading eighth.
constexpr std::size_t readingField = 7;
constexpr std::string_view symbolPartOfSpeech = "記号";
constexpr std::string_view noValue = "*";

// The transforms take microseconds per word, MeCab a fraction of one, and
// prose repeats its words: results are kept, bounded by starting over.
constexpr std::size_t memoLimit = 1 << 16;
using Hiragana = std::optional<std::string>;  // absent: the word gives no entry

struct StringHash {
  using is_transparent = void;
  std::size_t operator()(std::string_view text) const { return std::hash<std::string_view>{}(text); }
};

template <class Memo, class Key, class Compute>
const Hiragana& remembered(Memo& memo, const Key& key, Compute compute) {
  if (const auto found = memo.find(key); found != memo.end()) return found->second;
  if (memo.size() >= memoLimit) memo.clear();
  return memo.emplace(key, compute()).first->second;
}

// Punctuation, brackets, spaces and signs are not words, even where the
// dictionary gives them a reading ("＋" is read タス).
std::optional<std::string_view> dictionaryReading(std::string_view feature) {
  std::size_t field = 0;
  for (std::size_t start = 0; start <= feature.size(); ++field) {
    const std::size_t end = std::min(feature.find(',', start), feature.size());
    const std::string_view value = feature.substr(start, end - start);
    if (field == 0 && value == symbolPartOfSpeech) return std::nullopt;
    if (field == readingField) return value.empty() || value == noValue ? std::nullopt : std::optional(value);
    start = end + 1;
  }
  return std::nullopt;
}

icu::UnicodeString lowercased(const icu::UnicodeString& text) {
  icu::UnicodeString lower;
  for (int32_t capacity = text.length();;) {
    UErrorCode status = U_ZERO_ERROR;
    // The root locale: Unicode lowercasing without any language's exceptions.
    const int32_t length = u_strToLower(lower.getBuffer(capacity), capacity, text.getBuffer(), text.length(), "",
                                        &status);
    lower.releaseBuffer(U_SUCCESS(status) ? length : 0);
    if (status != U_BUFFER_OVERFLOW_ERROR) return lower;
    capacity = length;
  }
}

icu::UnicodeSet katakanaLetters() {
  UErrorCode status = U_ZERO_ERROR;
  // The sound marks, the prolonged sound marks and the double hyphen belong to
  // the common or the inherited script, not to katakana.
  icu::UnicodeSet letters(u"[[:Katakana:][\\u3099-\\u309C\\u30A0\\u30FC\\uFF70\\uFF9E\\uFF9F]]", status);
  letters.freeze();
  return letters;
}

}  // namespace

struct Reader::Parts {
  std::unique_ptr<MeCab::Model> model;
  std::unique_ptr<MeCab::Tagger> tagger;
  std::unique_ptr<MeCab::Lattice> lattice;
  // Built when a reading first needs them; failed stays set once they could not be.
  std::unique_ptr<icu::Transliterator> katakanaLatin;
  std::unique_ptr<icu::Transliterator> latinHiragana;
  bool transformsFailed = false;
  icu::UnicodeSet katakana = katakanaLetters();
  // Keyed by the feature string, which stays put in the loaded dictionary: a
  // word met before is not read again.
  std::unordered_map<const char*, Hiragana> dictionaryWords;
  std::unordered_map<std::string, Hiragana, StringHash, std::equal_to<>> unknownWords;

  const Hiragana& hiragana(const MeCab::Node& node);
  Hiragana convert(std::string_view reading);
  bool transformsReady();
};

// A word the dictionary does not know shares the features of its character
// class and has no reading. One written in katakana alone (a loanword, a
// name) is read as written; Latin words and digits are not Japanese words.
const Hiragana& Reader::Parts::hiragana(const MeCab::Node& node) {
  if (node.stat != MECAB_UNK_NODE) {
    return remembered(dictionaryWords, node.feature, [&] {
      const std::optional<std::string_view> reading = dictionaryReading(node.feature);
      return reading ? convert(*reading) : std::nullopt;
    });
  }
  static const Hiragana none;
  const std::string_view surface(node.surface, node.length);
  const auto length = static_cast<int32_t>(surface.size());
  if (length == 0 || katakana.spanUTF8(surface.data(), length, USET_SPAN_CONTAINED) != length) return none;
  return remembered(unknownWords, surface, [&] { return convert(surface); });
}

bool Reader::Parts::transformsReady() {
  if (katakanaLatin || transformsFailed) return !transformsFailed;
  UErrorCode status = U_ZERO_ERROR;
  katakanaLatin.reset(icu::Transliterator::createInstance("Katakana-Latin", UTRANS_FORWARD, status));
  latinHiragana.reset(icu::Transliterator::createInstance("Latin-Hiragana", UTRANS_FORWARD, status));
  transformsFailed = U_FAILURE(status) || !katakanaLatin || !latinHiragana;
  return !transformsFailed;
}

// Through Latin: absent when the reading has no Latin transcription.
Hiragana Reader::Parts::convert(std::string_view reading) {
  if (std::optional<std::string> direct = KanaReading::directHiragana(reading)) return direct;
  if (!transformsReady()) return std::nullopt;
  icu::UnicodeString latin =
      icu::UnicodeString::fromUTF8(icu::StringPiece(reading.data(), static_cast<int32_t>(reading.size())));
  katakanaLatin->transliterate(latin);
  if (latin.isEmpty()) return std::nullopt;
  icu::UnicodeString kana = lowercased(latin);
  latinHiragana->transliterate(kana);
  std::string utf8;
  kana.toUTF8String(utf8);
  return utf8;
}

Reader::Reader(const std::string& dictionaryDir) {
  // An empty resource file: no user's or system's mecabrc chooses anything.
  std::array<const char*, 5> arguments = {"mecab", "-r", "/dev/null", "-d", dictionaryDir.c_str()};
  std::unique_ptr<MeCab::Model> model(
      MeCab::createModel(static_cast<int>(arguments.size()), const_cast<char**>(arguments.data())));
  if (!model) return;
  auto parts = std::make_unique<Parts>();
  parts->tagger.reset(model->createTagger());
  parts->lattice.reset(model->createLattice());
  parts->model = std::move(model);
  if (!parts->tagger || !parts->lattice) return;
  parts_ = std::move(parts);
}

Reader::~Reader() = default;

std::vector<std::string> Reader::readings(std::string_view utf8) {
  std::vector<std::string> list;
  if (utf8.empty() || !parts_) return list;
  for (std::string_view segment : ReadingSegments::split(utf8)) {
    BestPath::forEachNode(*parts_->tagger, *parts_->lattice, segment, [&](const MeCab::Node& node) {
      if (const Hiragana& hiragana = parts_->hiragana(node)) list.push_back(*hiragana);
    });
  }
  return list;
}

std::expected<std::vector<std::string>, Unavailable> readings(std::string_view utf8) {
  // An empty text never looks for the dictionary.
  if (utf8.empty()) return {};
  static std::mutex turn;
  const std::scoped_lock lock(turn);
  static const MecabDictionary::Lookup lookup = MecabDictionary::find();
  static const std::unique_ptr<Reader> reader = lookup.folder ? std::make_unique<Reader>(*lookup.folder) : nullptr;
  if (!reader) return std::unexpected(Unavailable{lookup.summary()});
  if (!reader->loaded()) return std::unexpected(Unavailable{"MeCab could not load the Japanese dictionary " + *lookup.folder});
  return reader->readings(utf8);
}

}  // namespace core::JapaneseReadings
