#pragma once
// One interface object of a simulated application: attributes that answer
// with values or result codes (per read, if a test scripts it), settable
// attributes, attributes of a text range, and a press. A vanished node answers
// every call with -25202.

#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <optional>

#include "platform/Accessibility.h"

namespace sim {

class SimNode : public std::enable_shared_from_this<SimNode> {
 public:
  using Reader = std::function<platform::AXResult()>;
  using Writer = std::function<platform::AXError(const platform::AXValue&)>;
  using RangeReader = std::function<platform::AXResult(base::Range range)>;
  using Press = std::function<platform::AXError()>;

  SimNode(int id, base::Pid pid) : id_(id), pid_(pid) {}

  int id() const { return id_; }
  base::Pid pid() const { return pid_; }
  platform::Element element();

  // What a read answers: the attribute's reader, unless the next read is scripted.
  platform::AXResult read(platform::Attribute attribute);
  platform::AXSettable settable(platform::Attribute attribute);

  // A fixed value, or a fixed result code.
  void set(platform::Attribute attribute, platform::AXValue value);
  void fail(platform::Attribute attribute, platform::AXError code);
  void remove(platform::Attribute attribute) { readers_.erase(attribute); }
  void reader(platform::Attribute attribute, Reader read) { readers_[attribute] = std::move(read); }
  // The next reads of the attribute answer these, in order; an absent entry
  // is a normal read. "Only the second read fails": {std::nullopt, AXResult{code}}.
  void script(platform::Attribute attribute, std::deque<std::optional<platform::AXResult>> reads);
  void writer(platform::Attribute attribute, Writer write) { writers_[attribute] = std::move(write); }
  // The settable test answers this code instead (per test, in order; then normally).
  void scriptSettable(platform::Attribute attribute, std::deque<platform::AXError> codes);
  void rangeReader(platform::RangeAttribute attribute, RangeReader read) { rangeReaders_[attribute] = std::move(read); }
  // What a press does; a node without one cannot be pressed.
  void onPress(Press press) { press_ = std::move(press); }

  platform::AXError write(platform::Attribute attribute, const platform::AXValue& value);
  platform::AXResult readRange(platform::RangeAttribute attribute, base::Range range);
  platform::AXError press();

  void vanish() { vanished_ = true; }
  bool vanished() const { return vanished_; }
  // AXUIElementGetPid answers this code instead.
  std::optional<platform::AXError> pidError;

 private:
  int id_;
  base::Pid pid_;
  bool vanished_ = false;
  std::map<platform::Attribute, Reader> readers_;
  std::map<platform::Attribute, std::deque<std::optional<platform::AXResult>>> scripted_;
  std::map<platform::Attribute, Writer> writers_;
  std::map<platform::Attribute, std::deque<platform::AXError>> settableScript_;
  std::map<platform::RangeAttribute, RangeReader> rangeReaders_;
  Press press_;
};

// The element handle of a node; equal when it names the same node.
class SimElementRef final : public platform::ElementRef {
 public:
  explicit SimElementRef(std::shared_ptr<SimNode> node) : node_(node), id_(node->id()) {}
  bool equals(const platform::ElementRef& other) const override {
    auto* sim = dynamic_cast<const SimElementRef*>(&other);
    return sim != nullptr && sim->id_ == id_;
  }
  std::shared_ptr<SimNode> node() const { return node_.lock(); }

 private:
  std::weak_ptr<SimNode> node_;
  int id_;
};

}  // namespace sim
