#pragma once
// A simulated application: its accessibility element, windows, text fields,
// the focused element, its two tree switches and an optional menu bar.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/WindowServer.h"
#include "platform/Workspace.h"
#include "platform/sim/SimNode.h"
#include "platform/sim/SimTextField.h"

namespace sim {

class SimDesktop;
class SimApplication;

class SimWindow {
 public:
  SimWindow(SimApplication& app, std::shared_ptr<SimNode> node, std::uint32_t number, base::Rect frame);

  SimNode& node() { return *node_; }
  platform::Element element() { return node_->element(); }
  SimApplication& application() { return app_; }
  // A text field in this window; role "AXTextField" or "AXTextArea" (or any other).
  SimTextField& addTextField(std::u16string role = u"AXTextField");

  std::uint32_t number;
  base::Rect frame;
  platform::WindowKind kind = platform::WindowKind::application;
  bool onScreen = true;
  std::uint64_t stackedAt = 0;  // the window server's; the higher, the nearer the front

 private:
  SimApplication& app_;
  std::shared_ptr<SimNode> node_;
};

class SimApplication {
 public:
  SimApplication(SimDesktop& desktop, platform::RunningApplication info, std::shared_ptr<SimNode> node);

  platform::RunningApplication info;
  // The two tree switches; absent (the default): the application does not have them.
  std::optional<bool> manualAccessibility;
  std::optional<bool> enhancedUserInterface;
  bool treeSwitchesRefuseWrites = false;
  int treeSwitchWrites = 0;
  // Runs when a tree switch was set to true (say, to make a field appear).
  std::function<void()> onTreeSwitched;

  base::Pid pid() const { return info.processIdentifier; }
  SimNode& node() { return *node_; }
  platform::Element element() { return node_->element(); }

  SimWindow& addWindow(std::uint32_t number, base::Rect frame);
  std::vector<std::unique_ptr<SimWindow>>& windows() { return windows_; }

  void focus(SimTextField& field);
  void focus(std::shared_ptr<SimNode> node);
  void clearFocus();
  std::shared_ptr<SimNode> focused() const { return focused_; }
  // The focused text field, if the focused element is one.
  SimTextField* focusedField();

  // Edit > Paste (Command+V) in a menu bar; pressing it pastes into the focused field.
  SimNode& addPasteMenu();
  std::shared_ptr<SimNode> makeNode();

 private:
  friend class SimWindow;
  SimDesktop& desktop_;
  std::shared_ptr<SimNode> node_;
  std::vector<std::unique_ptr<SimWindow>> windows_;
  std::vector<std::unique_ptr<SimTextField>> fields_;
  std::shared_ptr<SimNode> focused_;
  std::shared_ptr<SimNode> menuBar_;
};

}  // namespace sim
