#pragma once
// One interface object of a simulated application: attributes that answer
// with values or result codes (per read, if a test scripts it), settable
// attributes, parameterized attributes and actions. A vanished node answers
// every call with -25202.

#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/Accessibility.h"

namespace sim {

class SimNode : public std::enable_shared_from_this<SimNode> {
 public:
  using Reader = std::function<platform::AXResult()>;
  using Writer = std::function<platform::AXError(const platform::AXValue&)>;
  using Parameterized = std::function<platform::AXResult(const platform::AXValue& parameter)>;
  using Action = std::function<platform::AXError()>;

  SimNode(int id, platform::Pid pid) : id_(id), pid_(pid) {}

  int id() const { return id_; }
  platform::Pid pid() const { return pid_; }
  platform::Element element();

  // What a read answers: the attribute's reader, unless the next read is scripted.
  platform::AXResult read(std::string_view attribute);
  platform::AXSettable settable(std::string_view attribute);

  // A fixed value, or a fixed result code.
  void set(std::string_view attribute, platform::AXValue value);
  void fail(std::string_view attribute, platform::AXError code);
  void remove(std::string_view attribute) { readers_.erase(std::string(attribute)); }
  void reader(std::string_view attribute, Reader read) { readers_[std::string(attribute)] = std::move(read); }
  // The next reads of the attribute answer these, in order; an absent entry
  // is a normal read. "Only the second read fails": {std::nullopt, AXResult{code}}.
  void script(std::string_view attribute, std::deque<std::optional<platform::AXResult>> reads);
  void writer(std::string_view attribute, Writer write) { writers_[std::string(attribute)] = std::move(write); }
  // The settable test answers this code instead (per test, in order; then normally).
  void scriptSettable(std::string_view attribute, std::deque<platform::AXError> codes);
  void parameterized(std::string_view attribute, Parameterized read) {
    parameterized_[std::string(attribute)] = std::move(read);
  }
  void action(std::string_view name, Action perform) { actions_[std::string(name)] = std::move(perform); }

  platform::AXError write(std::string_view attribute, const platform::AXValue& value);
  platform::AXResult readParameterized(std::string_view attribute, const platform::AXValue& parameter);
  platform::AXError perform(std::string_view action);

  void vanish() { vanished_ = true; }
  bool vanished() const { return vanished_; }
  // AXUIElementGetPid answers this code instead.
  std::optional<platform::AXError> pidError;

 private:
  int id_;
  platform::Pid pid_;
  bool vanished_ = false;
  std::map<std::string, Reader, std::less<>> readers_;
  std::map<std::string, std::deque<std::optional<platform::AXResult>>, std::less<>> scripted_;
  std::map<std::string, Writer, std::less<>> writers_;
  std::map<std::string, std::deque<platform::AXError>, std::less<>> settableScript_;
  std::map<std::string, Parameterized, std::less<>> parameterized_;
  std::map<std::string, Action, std::less<>> actions_;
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
