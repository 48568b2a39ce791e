#pragma once
// The classification of one focused field.

#include <optional>
#include <vector>

#include "core/capture/AXRead.h"
#include "core/text/Text.h"

namespace core {

struct InsertionFieldKind {
  std::optional<Text> role;
  bool terminal = false;
  bool secure = false;
  bool settable = false;
  std::vector<Text> classes;
  std::optional<Text> identifier;

  friend bool operator==(const InsertionFieldKind&, const InsertionFieldKind&) = default;

  // Absent when any read failed.
  static std::optional<InsertionFieldKind> read(const AXRead<Text>& role, const AXRead<Text>& subrole,
                                                const AXRead<Text>& description, const AXRead<bool>& settable,
                                                const AXRead<std::vector<Text>>& classes,
                                                const AXRead<Text>& identifier);
  // As read, from repeated reads of role, subrole and description that must
  // all agree; absent when any list is empty or any two reads differ.
  static std::optional<InsertionFieldKind> readSteady(const std::vector<AXRead<Text>>& roles,
                                                      const std::vector<AXRead<Text>>& subroles,
                                                      const std::vector<AXRead<Text>>& descriptions,
                                                      const AXRead<bool>& settable,
                                                      const AXRead<std::vector<Text>>& classes,
                                                      const AXRead<Text>& identifier);
};

}  // namespace core
