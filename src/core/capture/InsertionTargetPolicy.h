#pragma once
// Which fields are terminal inputs, which show only a placeholder, and which
// value of a field can be trusted.

#include <optional>
#include <vector>

#include "core/capture/AXRead.h"
#include "core/text/Text.h"

namespace core::InsertionTargetPolicy {

// A password field; it is never captured.
bool isSecure(const std::optional<Text>& subrole);
// The role test of a capture: a text field or area, or any element whose
// selected text can be written. A role that could not be read passes only
// the second way.
bool acceptsRole(const std::optional<Text>& role, bool canSetText);
bool isTerminalInput(const Text& role, const std::optional<Text>& subrole, const std::optional<Text>& description);
// True when any combination of the reads passes; an absent role counts as the empty text.
bool isTerminalInput(const std::vector<std::optional<Text>>& roles, const std::vector<std::optional<Text>>& subroles,
                     const std::vector<std::optional<Text>>& descriptions);
// A ProseMirror editor, the only kind whose children's classes tell whether
// it shows only its placeholder.
bool mayShowPlaceholder(const std::vector<Text>& classes);
bool showsOnlyPlaceholder(const std::vector<Text>& classes, const std::vector<std::vector<Text>>& childClasses);
// The value when every read behind it succeeded; the empty text for a field
// that shows only its placeholder.
std::optional<Text> knownFieldValue(const AXRead<Text>& value, const AXRead<std::vector<Text>>& classes,
                                    const AXRead<std::vector<AXRead<std::vector<Text>>>>& childClasses);

}  // namespace core::InsertionTargetPolicy
