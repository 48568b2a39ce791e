#pragma once
// Which fields are terminal inputs, which show only a placeholder, and which
// value of a field can be trusted.

#include <optional>
#include <vector>

#include "base/text/Text.h"
#include "core/capture/AXRead.h"

namespace core::InsertionTargetPolicy {

// A password field; it is never captured.
bool isSecure(const std::optional<base::Text>& subrole);
// The role test of a capture: a text field or area, or any element whose
// selected text can be written. A role that could not be read passes only
// the second way.
bool acceptsRole(const std::optional<base::Text>& role, bool canSetText);
bool isTerminalInput(const base::Text& role, const std::optional<base::Text>& subrole, const std::optional<base::Text>& description);
// True when any combination of the reads passes; an absent role counts as the empty text.
bool isTerminalInput(const std::vector<std::optional<base::Text>>& roles, const std::vector<std::optional<base::Text>>& subroles,
                     const std::vector<std::optional<base::Text>>& descriptions);
// A ProseMirror editor, the only kind whose children's classes tell whether
// it shows only its placeholder.
bool mayShowPlaceholder(const std::vector<base::Text>& classes);
bool showsOnlyPlaceholder(const std::vector<base::Text>& classes, const std::vector<std::vector<base::Text>>& childClasses);
// The value when every read behind it succeeded; the empty text for a field
// that shows only its placeholder.
std::optional<base::Text> knownFieldValue(const AXRead<base::Text>& value, const AXRead<std::vector<base::Text>>& classes,
                                          const AXRead<std::vector<AXRead<std::vector<base::Text>>>>& childClasses);

}  // namespace core::InsertionTargetPolicy
