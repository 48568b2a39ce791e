/*
 * Converts text between UTF-8 and UTF-16 in one pass each way, one code point at a time. fromUtf8
 * gathers a code point from its lead and continuation bytes and hands it to appendUtf16; toUtf8
 * joins surrogate pairs and hands the result to appendUtf8. Neither direction reports failure:
 * ill-formed input leaves kReplacement in the output and the loop goes on. The append helpers
 * check nothing, so their callers must pass valid code points only.
 */
#include "base/text/Text.h"

namespace base {

namespace {

constexpr char16_t kReplacement = 0xFFFD;

void appendUtf16(Text& out, char32_t code) {
  if (code < 0x10000) {
    out.push_back(static_cast<char16_t>(code));
    return;
  }
  // U+1F600 leaves 0xF600: its upper ten bits, 0x3D, give 0xD83D and its lower ten, 0x200, give
  // 0xDE00.
  code -= 0x10000;
  out.push_back(static_cast<char16_t>(0xD800 + (code >> 10)));
  out.push_back(static_cast<char16_t>(0xDC00 + (code & 0x3FF)));
}

// The lead byte's high bits give the length and each later byte carries six bits: U+00E9 becomes
// C3 A9.
void appendUtf8(std::string& out, char32_t code) {
  if (code < 0x80) {
    out.push_back(static_cast<char>(code));
  } else if (code < 0x800) {
    out.push_back(static_cast<char>(0xC0 | (code >> 6)));
    out.push_back(static_cast<char>(0x80 | (code & 0x3F)));
  } else if (code < 0x10000) {
    out.push_back(static_cast<char>(0xE0 | (code >> 12)));
    out.push_back(static_cast<char>(0x80 | ((code >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (code & 0x3F)));
  } else {
    out.push_back(static_cast<char>(0xF0 | (code >> 18)));
    out.push_back(static_cast<char>(0x80 | ((code >> 12) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | ((code >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (code & 0x3F)));
  }
}

bool highSurrogate(char16_t unit) { return unit >= 0xD800 && unit <= 0xDBFF; }
bool lowSurrogate(char16_t unit) { return unit >= 0xDC00 && unit <= 0xDFFF; }

}  // namespace

// The well-formed sequences (the Unicode standard's table 3-7): the lead
// byte tells how many continuation bytes follow and the range the first of
// them must be in (which keeps out overlong forms, surrogates and code
// points past U+10FFFF); a byte out of range ends the subpart before it.
Text fromUtf8(std::string_view utf8) {
  Text out;
  // Enough for any input, since no sequence yields more units than it has bytes (four bytes give
  // two units).
  out.reserve(utf8.size());
  std::size_t i = 0;
  while (i < utf8.size()) {
    auto lead = static_cast<unsigned char>(utf8[i++]);
    if (lead < 0x80) {
      out.push_back(lead);
      continue;
    }
    int following = 0;
    char32_t code = 0;
    unsigned char low = 0x80, high = 0xBF;
    if (lead >= 0xC2 && lead <= 0xDF) {
      following = 1;
      code = lead & 0x1F;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
      following = 2;
      code = lead & 0x0F;
      if (lead == 0xE0) low = 0xA0;
      if (lead == 0xED) high = 0x9F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
      following = 3;
      code = lead & 0x07;
      if (lead == 0xF0) low = 0x90;
      if (lead == 0xF4) high = 0x8F;
    } else {
      out.push_back(kReplacement);
      continue;
    }
    int taken = 0;
    while (taken < following && i < utf8.size()) {
      auto next = static_cast<unsigned char>(utf8[i]);
      // The offending byte is not consumed, so the outer loop reads it again as a lead: E2 82 41
      // gives one U+FFFD and then "A".
      if (next < low || next > high) break;
      code = (code << 6) | (next & 0x3F);
      ++i;
      ++taken;
      // Only the first continuation byte has a narrowed range; the later ones may be anything from
      // 80 to BF.
      low = 0x80;
      high = 0xBF;
    }
    if (taken < following) {
      out.push_back(kReplacement);
    } else {
      appendUtf16(out, code);
    }
  }
  return out;
}

std::string toUtf8(std::u16string_view text) {
  std::string out;
  // The worst case is three bytes for one unit; a surrogate pair takes four for its two.
  out.reserve(text.size() * 3);
  for (std::size_t i = 0; i < text.size(); ++i) {
    char16_t unit = text[i];
    if (highSurrogate(unit) && i + 1 < text.size() && lowSurrogate(text[i + 1])) {
      // The increment consumes the low surrogate, which would otherwise be replaced on the next
      // turn. D83D DE00 gives 0x10000 + 0xF400 + 0x200 = 0x1F600.
      appendUtf8(out, 0x10000 + ((static_cast<char32_t>(unit) - 0xD800) << 10) + (text[++i] - 0xDC00));
    } else if (highSurrogate(unit) || lowSurrogate(unit)) {
      appendUtf8(out, kReplacement);
    } else {
      appendUtf8(out, unit);
    }
  }
  return out;
}

}  // namespace base
