#pragma once
// How text goes into Chromium browsers, Electron applications and the Quill
// editors of web pages in Google Chrome.

#include <expected>
#include <string>
#include <string_view>
#include <vector>

#include "core/insertion/InsertionProof.h"
#include "core/text/Text.h"
#include "platform/Accessibility.h"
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
bool isQuillEditor(const Text& role, const std::vector<Text>& classes);
bool isQuillBlank(const std::vector<Text>& classes);
bool isChromeQuill(platform::BrowserFamily browser, const Text& role, const std::vector<Text>& classes);
bool usesClipboardPaste(const Text& text, platform::BrowserFamily browser, const Text& role,
                        const std::vector<Text>& classes);
std::expected<void, Failure> validateText(const Text& text);
std::expected<std::vector<TextAction>, Failure> inputActions(const Text& text);
std::vector<std::u16string> unicodeChunks(std::u16string_view text);
Text editableText(const Text& value, bool blank);
// What a Quill editor in Google Chrome must show after the insertion, from
// what it shows now (visible): the text goes in without its line feeds, at
// the start of a blank editor whatever its caret, else over the range
// clamped to the visible text.
std::expected<Text, InsertionProof::Failure> expectedInQuill(const Text& visible, platform::Range range,
                                                             const Text& text, bool blank);
std::expected<Text, InsertionProof::Failure> expected(const Text& value, platform::Range range, const Text& text,
                                                      platform::BrowserFamily browser, const Text& role,
                                                      const std::vector<Text>& classes);

}  // namespace core::BrowserInsertionPolicy
