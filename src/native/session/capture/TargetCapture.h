#pragma once
// Capturing the insertion target: the focused input of the frontmost
// application, classified, held as one value until it is inserted into,
// cancelled or captured anew.

#include <expected>
#include <functional>
#include <optional>
#include <string_view>

#include "native/protocol/Message.h"
#include "native/session/Failure.h"
#include "native/session/capture/CapturedTarget.h"
#include "native/session/fields/AccessibilityTree.h"
#include "platform/Permissions.h"
#include "platform/WindowServer.h"

namespace native {

class TargetCapture {
 public:
  // held hears whether a target is held, each time a capture takes one or it is let go.
  TargetCapture(platform::Accessibility& ax, platform::Permissions& permissions, platform::Workspace& workspace,
                platform::WindowServer& windowServer, AccessibilityTree& tree, std::function<void(bool held)> held);
  TargetCapture(const TargetCapture&) = delete;
  TargetCapture& operator=(const TargetCapture&) = delete;

  // The capture's record ("target", "pid", "app", and "selectedText" when
  // asked for); a failed capture keeps the target it had.
  std::expected<Message, Failure> capture();
  // The target held, if any.
  const CapturedTarget* current() const { return target_ ? &*target_ : nullptr; }
  CapturedTarget* current() { return target_ ? &*target_ : nullptr; }
  // The target held when token names it.
  const CapturedTarget* named(std::string_view token) const;
  CapturedTarget* named(std::string_view token);
  bool holds(std::string_view token) const { return named(token) != nullptr; }
  // Forgets the target.
  void release();

  // Whether the selected text can be written, as the last capture that got
  // as far as that test found, even when it then failed.
  bool canSetText() const { return canSetText_; }
  // Whether a capture hands over the selected text for editing.
  void setSelectToEdit(bool selectToEdit) { selectToEdit_ = selectToEdit; }
  // A setting has switched on the tree of application: the target's tree
  // has changed when that is the target's own.
  void treeSwitchedOn(const platform::Element& application);

 private:
  platform::Accessibility& ax_;
  platform::Permissions& permissions_;
  platform::Workspace& workspace_;
  platform::WindowServer& windowServer_;
  AccessibilityTree& tree_;
  std::function<void(bool)> held_;
  std::optional<CapturedTarget> target_;
  bool canSetText_ = false;
  bool selectToEdit_ = false;
};

}  // namespace native
