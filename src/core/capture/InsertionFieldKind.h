#pragma once
// The classification of one focused field.

#include <optional>
#include <vector>

#include "base/text/Text.h"
#include "core/capture/AXRead.h"

namespace core {

struct InsertionFieldKind {
  std::optional<base::Text> role;
  bool terminal = false;
  bool secure = false;
  bool settable = false;
  std::vector<base::Text> classes;
  std::optional<base::Text> identifier;

  friend bool operator==(const InsertionFieldKind&, const InsertionFieldKind&) = default;

  // Absent when any read failed.
  static std::optional<InsertionFieldKind> read(const AXRead<base::Text>& role, const AXRead<base::Text>& subrole,
                                                const AXRead<base::Text>& description, const AXRead<bool>& settable,
                                                const AXRead<std::vector<base::Text>>& classes,
                                                const AXRead<base::Text>& identifier);
  // As read, from repeated reads of role, subrole and description that must
  // all agree; absent when any list is empty or any two reads differ.
  static std::optional<InsertionFieldKind> readSteady(const std::vector<AXRead<base::Text>>& roles,
                                                      const std::vector<AXRead<base::Text>>& subroles,
                                                      const std::vector<AXRead<base::Text>>& descriptions,
                                                      const AXRead<bool>& settable,
                                                      const AXRead<std::vector<base::Text>>& classes,
                                                      const AXRead<base::Text>& identifier);
};

}  // namespace core
