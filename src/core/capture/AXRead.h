#pragma once
// The three-way outcome of one accessibility read.

#include <optional>
#include <utility>

namespace core {

template <class T>
class AXRead {
 public:
  enum class Case { value, missing, failed };

  static AXRead of(T value) { return AXRead(Case::value, std::move(value)); }
  static AXRead missing() { return AXRead(Case::missing, std::nullopt); }
  static AXRead failed() { return AXRead(Case::failed, std::nullopt); }

  Case kind() const { return case_; }
  bool isValue() const { return case_ == Case::value; }
  bool isMissing() const { return case_ == Case::missing; }
  bool isFailed() const { return case_ == Case::failed; }
  // The payload of the value case; absent for the other two.
  const std::optional<T>& value() const { return value_; }

  friend bool operator==(const AXRead&, const AXRead&) = default;

 private:
  AXRead(Case c, std::optional<T> v) : case_(c), value_(std::move(v)) {}
  Case case_;
  std::optional<T> value_;
};

}  // namespace core
