/*
 * Holds the rules that sort fields by role, subrole, description and CSS classes, and that decide
 * what a field's value really is. The terminal test normalizes the description before comparing
 * it; the value test combines the field's classes with those of its children to tell real content
 * from a placeholder. The functions keep no state beyond a constant set of marker classes.
 */
#include "core/capture/InsertionTargetPolicy.h"

#include <unicode/locid.h>
#include <unicode/uchar.h>
#include <unicode/unistr.h>

#include <algorithm>
#include <set>

#include "core/capture/EditorClasses.h"
#include "core/capture/Roles.h"

namespace core::InsertionTargetPolicy {

using base::Text;

namespace {

// Every White_Space character lies in the basic plane, so trimming code
// units is trimming characters: a surrogate is never white space.
Text trimmed(const Text& text) {
  auto isBlank = [](char16_t unit) { return u_isUWhiteSpace(unit) != 0; };
  auto first = std::ranges::find_if_not(text, isBlank);
  // base() points just past the last character that is not blank. In an all-blank text first is
  // the end and last the beginning, so the comparison below yields the empty text.
  auto last = std::ranges::find_if_not(text.rbegin(), text.rend(), isBlank).base();
  return first < last ? Text(first, last) : Text();
}

Text lowercased(const Text& text) {
  icu::UnicodeString lower(text.data(), static_cast<int32_t>(text.size()));
  lower.toLower(icu::Locale::getRoot());
  return Text(lower.getBuffer(), static_cast<std::size_t>(lower.length()));
}

bool contains(const std::vector<Text>& list, std::u16string_view member) {
  return std::ranges::find(list, member) != list.end();
}

// Tests the full cross product: two roles, one subrole and two descriptions give four results. If
// any list is empty there are none, and the caller answers false.
std::vector<bool> pairings(const std::vector<std::optional<Text>>& roles,
                           const std::vector<std::optional<Text>>& subroles,
                           const std::vector<std::optional<Text>>& descriptions) {
  std::vector<bool> results;
  for (const auto& role : roles)
    for (const auto& subrole : subroles)
      for (const auto& description : descriptions)
        results.push_back(isTerminalInput(role.value_or(Text()), subrole, description));
  return results;
}

const std::set<Text>& emptyParagraphMarkers() {
  static const std::set<Text> markers = {u"is-editor-empty", u"is-empty", u"placeholder"};
  return markers;
}

// A list read that can be trusted: missing counts as empty, failed as unknown.
template <class T>
std::optional<T> trustedList(const AXRead<T>& read) {
  if (read.isFailed()) return std::nullopt;
  return read.value().value_or(T());
}

}  // namespace

bool isSecure(const std::optional<Text>& subrole) { return subrole == roles::secureTextField; }

bool acceptsRole(const std::optional<Text>& role, bool canSetText) {
  return canSetText || role == roles::textArea || role == roles::textField;
}

bool isTerminalInput(const Text& role, const std::optional<Text>& subrole, const std::optional<Text>& description) {
  if (role != roles::textField && role != roles::textArea) return false;
  if (subrole) {
    // Comes before the description test, so a password field described as "terminal input" is
    // still no terminal.
    if (isSecure(subrole)) return false;
    if (*subrole == roles::terminalTextArea) return true;
  }
  if (!description) return false;
  // The whole description must match: " Terminal Input " passes, "terminal input 2" does not.
  return lowercased(trimmed(*description)) == u"terminal input";
}

bool isTerminalInput(const std::vector<std::optional<Text>>& roles, const std::vector<std::optional<Text>>& subroles,
                     const std::vector<std::optional<Text>>& descriptions) {
  return std::ranges::any_of(pairings(roles, subroles, descriptions), std::identity());
}

bool mayShowPlaceholder(const std::vector<Text>& classes) { return contains(classes, editorClasses::proseMirror); }

bool showsOnlyPlaceholder(const std::vector<Text>& classes, const std::vector<std::vector<Text>>& childClasses) {
  if (!mayShowPlaceholder(classes)) return false;
  // With no child or with several, the field is not taken for empty, whatever markers the children
  // carry.
  if (childClasses.size() != 1) return false;
  return std::ranges::any_of(childClasses.front(),
                             [](const Text& member) { return emptyParagraphMarkers().contains(member); });
}

std::optional<Text> knownFieldValue(const AXRead<Text>& value, const AXRead<std::vector<Text>>& classes,
                                    const AXRead<std::vector<AXRead<std::vector<Text>>>>& childClasses) {
  // A missing value ends here like a failed one: absent means unknown, whereas the empty text
  // means known to be empty.
  if (!value.isValue()) return std::nullopt;
  if (classes.isFailed()) return std::nullopt;
  auto children = trustedList(childClasses);
  if (!children) return std::nullopt;
  std::vector<std::vector<Text>> childLists;
  for (const auto& child : *children) {
    auto list = trustedList(child);
    // One failed child makes the value unknown, even for a field whose own classes would settle
    // it, since this loop runs first.
    if (!list) return std::nullopt;
    childLists.push_back(std::move(*list));
  }
  // Dereferencing is sound because failed classes were turned away above.
  auto classList = *trustedList(classes);
  if (contains(classList, editorClasses::quillBlank)) return Text();
  if (showsOnlyPlaceholder(classList, childLists)) return Text();
  return value.value();
}

}  // namespace core::InsertionTargetPolicy
