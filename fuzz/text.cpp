// Text as another process hands it over through AT-SPI (UTF-8 that nobody
// checked, character offsets), as the session carries it (UTF-16, offsets
// converted to code units and back) and as it leaves in a line to the host.
//
// The input: four little-endian 32-bit offsets (as AT-SPI reports them),
// then the text's bytes.
//
// What must hold: the text survives UTF-16 and back as its repaired form,
// stable from then on; offsets within the text map into it and back onto
// whole characters; a line carrying the text (as a value and as a key) is
// valid UTF-8 JSON in canonical form that reads back as that repaired text.

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>
#include <simdjson.h>

#include "base/text/Text.h"
#include "native/protocol/Message.h"
#include "platform/linux/accessibility/TextOffsets.h"

namespace {

void check(bool holds, const char* what) {
  if (holds) return;
  std::fprintf(stderr, "invariant broken: %s\n", what);
  std::abort();
}

std::int32_t offsetAt(const std::uint8_t* data, std::size_t index) {
  std::uint32_t value = 0;
  std::memcpy(&value, data + 4 * index, 4);
  return static_cast<std::int32_t>(value);
}

// The characters of text, counting a surrogate pair once.
std::int64_t characterCount(std::u16string_view text) {
  std::int64_t count = 0;
  for (std::size_t i = 0; i < text.size(); ++i, ++count) {
    bool pair = i + 1 < text.size() && text[i] >= 0xD800 && text[i] <= 0xDBFF && text[i + 1] >= 0xDC00 &&
                text[i + 1] <= 0xDFFF;
    if (pair) ++i;
  }
  return count;
}

void offsets(std::u16string_view text, const std::int32_t (&raw)[4]) {
  std::int64_t characters = characterCount(text);
  auto size = static_cast<std::int64_t>(text.size());
  std::int64_t a = raw[0] < 0 ? 0 : raw[0] % (characters + 1), b = raw[1] < 0 ? 0 : raw[1] % (characters + 1);
  linuxdesktop::CharacterSpan span{std::min(a, b), std::max(a, b)};
  base::Range units = linuxdesktop::unitsOf(text, span);
  check(units.location >= 0 && units.length >= 0 && units.location + units.length <= size, "units outside the text");
  check(linuxdesktop::charactersOf(text, units) == span, "characters to units and back moved");
  std::int64_t u = raw[2] < 0 ? 0 : raw[2] % (size + 1), v = raw[3] < 0 ? 0 : raw[3] % (size + 1);
  base::Range range{std::min(u, v), std::max(u, v) - std::min(u, v)};
  linuxdesktop::CharacterSpan touched = linuxdesktop::charactersOf(text, range);
  check(0 <= touched.start && touched.start <= touched.end && touched.end <= characters, "characters outside the text");
  base::Range covering = linuxdesktop::unitsOf(text, touched);
  check(covering.location <= range.location && covering.location + covering.length >= range.location + range.length,
        "the characters do not cover the units");
  if (auto explained = linuxdesktop::selectionReportedShort(text, a, span)) {
    check(explained->start <= explained->end && explained->end <= characters, "explained selection outside the text");
  }
}

void line(std::string_view bytes, const std::string& repaired) {
  native::Message message{{"value", std::string(bytes)},
                          {"list", {std::string(bytes)}},
                          {"attributes", {{std::string(bytes), true}}}};
  std::optional<std::string> written = native::serialise(message);
  check(written.has_value(), "a text line was not written");
  check(simdjson::validate_utf8(written->data(), written->size()), "the line is not UTF-8");
  check(written->find('\n') == std::string::npos, "the line breaks");
  auto parsed = nlohmann::json::parse(*written, nullptr, false);
  check(parsed.is_object(), "the line is not a JSON object");
  check(parsed["value"] == repaired && parsed["list"][0] == repaired, "the text did not come back");
  check(parsed["attributes"].contains(repaired), "the key did not come back");
  check(native::serialise(parsed) == written, "the line is not canonical");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 16) return 0;
  std::int32_t raw[4];
  for (std::size_t i = 0; i < 4; ++i) raw[i] = offsetAt(data, i);
  std::string_view bytes(reinterpret_cast<const char*>(data + 16), size - 16);

  base::Text text = base::fromUtf8(bytes);
  std::string repaired = base::toUtf8(text);
  check(simdjson::validate_utf8(repaired.data(), repaired.size()), "the repaired text is not UTF-8");
  check(base::fromUtf8(repaired) == text, "the repaired text does not read back the same");
  if (simdjson::validate_utf8(bytes.data(), bytes.size())) check(repaired == bytes, "valid UTF-8 was changed");
  offsets(text, raw);
  line(bytes, repaired);
  return 0;
}
