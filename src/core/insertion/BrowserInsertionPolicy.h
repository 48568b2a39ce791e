#pragma once
// How text goes into Chromium browsers, Electron applications and the Quill
// editors of web pages in Google Chrome.

#include <expected>
#include <string>
#include <string_view>
#include <vector>

#include "base/geometry/Geometry.h"
#include "base/text/Text.h"
#include "core/insertion/InsertionProof.h"
#include "platform/Workspace.h"

namespace core::BrowserInsertionPolicy {

enum class DirectInsertion { typing, accessibilityWrite };

// One step of typing: up to chunkSize code units, or a line break.
struct TextAction {
  enum class Kind { text, lineBreak };
  Kind kind = Kind::text;
  std::u16string units;

  static TextAction text(std::u16string units) { return {Kind::text, std::move(units)}; }
  static TextAction lineBreak() { return {Kind::lineBreak, {}}; }
  friend bool operator==(const TextAction&, const TextAction&) = default;
};

enum class Failure { unsupportedControlCharacter };

inline constexpr std::size_t chunkSize = 20;

DirectInsertion direct(const platform::ApplicationTraits& application);
bool usesKeyboardPaste(platform::BrowserFamily browser);
// A Quill editor's editable area, and one that is empty (it may then report
// its placeholder as its value).
bool isQuillEditor(const base::Text& role, const std::vector<base::Text>& classes);
bool isQuillBlank(const std::vector<base::Text>& classes);
bool isChromeQuill(platform::BrowserFamily browser, const base::Text& role, const std::vector<base::Text>& classes);
bool usesClipboardPaste(const base::Text& text, platform::BrowserFamily browser, const base::Text& role,
                        const std::vector<base::Text>& classes);
std::expected<void, Failure> validateText(const base::Text& text);
std::expected<std::vector<TextAction>, Failure> inputActions(const base::Text& text);
std::vector<std::u16string> unicodeChunks(std::u16string_view text);
base::Text editableText(const base::Text& value, bool blank);
// What a Quill editor in Google Chrome must show after the insertion, from
// what it shows now (visible): the text goes in without its line feeds, at
// the start of a blank editor whatever its caret, else over the range
// clamped to the visible text.
std::expected<base::Text, InsertionProof::Failure> expectedInQuill(const base::Text& visible, base::Range range,
                                                                   const base::Text& text, bool blank);
std::expected<base::Text, InsertionProof::Failure> expected(const base::Text& value, base::Range range, const base::Text& text,
                                                            platform::BrowserFamily browser, const base::Text& role,
                                                            const std::vector<base::Text>& classes);

}  // namespace core::BrowserInsertionPolicy
