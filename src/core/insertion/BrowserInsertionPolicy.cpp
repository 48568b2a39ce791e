#include "core/insertion/BrowserInsertionPolicy.h"

#include <algorithm>
#include <ranges>

#include <unicode/utf16.h>

#include "core/capture/EditorClasses.h"
#include "core/capture/Roles.h"

namespace core::BrowserInsertionPolicy {

using base::Text;

namespace {

using editorClasses::quillBlank;
using editorClasses::quillEditor;

bool contains(const std::vector<Text>& classes, std::u16string_view name) {
  return std::ranges::find(classes, name) != classes.end();
}

bool isChromeTextArea(platform::BrowserFamily browser, const Text& role) {
  return browser == platform::BrowserFamily::googleChrome && role == roles::textArea;
}

// Every control character lies in the Basic Multilingual Plane and outside
// the surrogate range, so testing code units tests scalars.
bool isUntypeable(char16_t unit) {
  return unit <= 0x1F ? unit != u'\n' : (unit >= 0x7F && unit <= 0x9F);
}

}  // namespace

DirectInsertion direct(const platform::ApplicationTraits& application) {
  return application.chromium() || application.electron ? DirectInsertion::typing : DirectInsertion::accessibilityWrite;
}

bool usesKeyboardPaste(platform::BrowserFamily browser) { return browser == platform::BrowserFamily::googleChrome; }

bool isQuillEditor(const Text& role, const std::vector<Text>& classes) {
  return role == roles::textArea && contains(classes, quillEditor);
}

bool isQuillBlank(const std::vector<Text>& classes) { return contains(classes, quillBlank); }

bool isChromeQuill(platform::BrowserFamily browser, const Text& role, const std::vector<Text>& classes) {
  return browser == platform::BrowserFamily::googleChrome && isQuillEditor(role, classes);
}

bool usesClipboardPaste(const Text& text, platform::BrowserFamily browser, const Text& role,
                        const std::vector<Text>& classes) {
  return isChromeTextArea(browser, role) && text.contains(u'\n') && !contains(classes, quillEditor);
}

std::expected<void, Failure> validateText(const Text& text) {
  if (std::ranges::any_of(text, isUntypeable)) return std::unexpected(Failure::unsupportedControlCharacter);
  return {};
}

std::expected<std::vector<TextAction>, Failure> inputActions(const Text& text) {
  if (auto valid = validateText(text); !valid) return std::unexpected(valid.error());
  std::vector<TextAction> actions;
  bool first = true;
  for (auto piece : std::views::split(std::u16string_view(text), u'\n')) {
    if (!first) actions.push_back(TextAction::lineBreak());
    first = false;
    for (auto& chunk : unicodeChunks(std::u16string_view(piece.begin(), piece.end())))
      actions.push_back(TextAction::text(std::move(chunk)));
  }
  return actions;
}

std::vector<std::u16string> unicodeChunks(std::u16string_view text) {
  std::vector<std::u16string> chunks;
  const std::size_t n = text.size();
  for (std::size_t a = 0; a < n;) {
    std::size_t e = std::min(n, a + chunkSize);
    // Never split a surrogate pair; only the last chunk may end with a high half.
    if (a + chunkSize < n && U16_IS_LEAD(text[e - 1])) --e;
    chunks.emplace_back(text.substr(a, e - a));
    a = e;
  }
  return chunks;
}

Text editableText(const Text& value, bool blank) {
  if (blank) return {};
  Text visible = value;
  std::erase(visible, u'\n');
  return visible;
}

std::expected<Text, InsertionProof::Failure> expectedInQuill(const Text& visible, base::Range range,
                                                             const Text& text, bool blank) {
  base::Range clamped =
      InsertionProof::clampedSelection(range.location, range.length, static_cast<std::int64_t>(visible.size()));
  return InsertionProof::expected(visible, blank ? 0 : clamped.location, clamped.length, editableText(text, false));
}

std::expected<Text, InsertionProof::Failure> expected(const Text& value, base::Range range, const Text& text,
                                                      platform::BrowserFamily browser, const Text& role,
                                                      const std::vector<Text>& classes) {
  // An empty Quill editor holds only what is inserted, whatever placeholder
  // it reports as its value and wherever its caret was.
  if (isChromeQuill(browser, role, classes) && isQuillBlank(classes) &&
      range.length == 0)
    return text;
  return InsertionProof::expected(value, range.location, range.length, text);
}

}  // namespace core::BrowserInsertionPolicy
