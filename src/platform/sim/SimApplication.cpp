/*
 * Builds simulated applications whose accessibility nodes answer from live state. Readers and
 * writers installed on the nodes capture the window or application, so a changed frame, focus or
 * switch shows on the next read. Nodes come from the desktop through makeNode; windows and text
 * fields belong to the application, and focus is kept as a node that focusedField matches back to
 * a field.
 */
#include "platform/sim/SimApplication.h"

#include "platform/sim/SimDesktop.h"

namespace sim {

using platform::Attribute;
using platform::AXResult;
using platform::AXValue;

namespace {

AXResult answer(AXValue v) { return {platform::kAXErrorSuccess, std::move(v)}; }

}  // namespace

SimWindow::SimWindow(SimApplication& app, std::shared_ptr<SimNode> node, std::uint32_t number_,
                     base::Rect frame_)
    : number(number_), frame(frame_), app_(app), node_(std::move(node)) {
  node_->set(Attribute::role, u"AXWindow");
  // Position and size are read from frame at each request, so assigning frame is enough to move
  // the window. The readers hold this, so the window must stay at its address while they can be
  // called.
  node_->reader(Attribute::position, [this] { return answer(frame.origin); });
  node_->reader(Attribute::size, [this] { return answer(frame.size); });
}

SimTextField& SimWindow::addTextField(std::u16string role) {
  auto field = std::make_unique<SimTextField>(app_.makeNode(), std::move(role));
  field->window = element();
  // Placed once from the window's current frame: a window at (100, 100) and 400 wide gives a field
  // at (120, 140), 360 wide and 24 high. Moving the window later leaves this frame as it is.
  field->frame = {{frame.origin.x + 20, frame.origin.y + 40}, {frame.size.width - 40, 24}};
  app_.fields_.push_back(std::move(field));
  return *app_.fields_.back();
}

SimApplication::SimApplication(SimDesktop& desktop, platform::RunningApplication info_,
                               std::shared_ptr<SimNode> node)
    : info(std::move(info_)), desktop_(desktop), node_(std::move(node)) {
  node_->set(Attribute::role, u"AXApplication");
  node_->reader(Attribute::focusedElement, [this] {
    if (!focused_) return AXResult{platform::kAXErrorNoValue, std::nullopt};
    return answer(focused_->element());
  });
  for (auto [name, flag] : {std::pair{Attribute::manualAccessibility, &SimApplication::manualAccessibility},
                            std::pair{Attribute::enhancedUserInterface, &SimApplication::enhancedUserInterface}}) {
    node_->reader(name, [this, flag] {
      const std::optional<bool>& current = this->*flag;
      return current ? answer(*current) : AXResult{platform::kAXErrorAttributeUnsupported, std::nullopt};
    });
    node_->writer(name, [this, flag](const AXValue& v) {
      // Counted before any check, so refused writes show up in the total too.
      ++treeSwitchWrites;
      auto* on = v.get<bool>();
      // An absent switch cannot be created by writing to it, and a value that is not a bool is
      // refused the same way.
      if (treeSwitchesRefuseWrites || !(this->*flag) || on == nullptr) return platform::kAXErrorCannotComplete;
      this->*flag = *on;
      // The flag is stored first, so the callback sees it on. It runs for each accepted write of
      // true, even when the switch was on already.
      if (*on && onTreeSwitched) onTreeSwitched();
      return platform::kAXErrorSuccess;
    });
  }
  node_->reader(Attribute::menuBar, [this] {
    if (!menuBar_) return AXResult{platform::kAXErrorNoValue, std::nullopt};
    return answer(menuBar_->element());
  });
}

std::shared_ptr<SimNode> SimApplication::makeNode() { return desktop_.makeNode(pid()); }

SimWindow& SimApplication::addWindow(std::uint32_t number, base::Rect frame) {
  windows_.push_back(std::make_unique<SimWindow>(*this, makeNode(), number, frame));
  desktop_.windowServer.raise(*windows_.back());
  return *windows_.back();
}

void SimApplication::focus(SimTextField& field) { focused_ = field.node().shared_from_this(); }
void SimApplication::focus(std::shared_ptr<SimNode> node) { focused_ = std::move(node); }
void SimApplication::clearFocus() { focused_.reset(); }

SimTextField* SimApplication::focusedField() {
  for (auto& field : fields_) {
    // Compares node identity, so focus on a node that belongs to no text field yields null.
    if (focused_ && &field->node() == focused_.get()) return field.get();
  }
  return nullptr;
}

SimNode& SimApplication::addPasteMenu() {
  menuBar_ = makeNode();
  auto edit = makeNode();
  auto menu = makeNode();
  auto paste = makeNode();
  menuBar_->set(Attribute::role, u"AXMenuBar");
  menuBar_->set(Attribute::children, platform::AXList{edit->element()});
  edit->set(Attribute::role, u"AXMenuBarItem");
  edit->set(Attribute::children, platform::AXList{menu->element()});
  menu->set(Attribute::role, u"AXMenu");
  menu->set(Attribute::children, platform::AXList{paste->element()});
  paste->set(Attribute::role, u"AXMenuItem");
  paste->set(Attribute::menuItemKey, u"V");
  paste->set(Attribute::menuItemModifiers, 0);
  paste->set(Attribute::enabled, true);
  // The focused field is looked up when the item is pressed, not when the menu is built. The
  // pasteboard text goes in as a callable, leaving it to the field when to fetch it. A press with
  // no focused field still reports success.
  paste->onPress([this] {
    if (SimTextField* field = focusedField()) field->paste([this] { return desktop_.pasteboard.stringFor(pid()); });
    return platform::kAXErrorSuccess;
  });
  return *paste;
}

}  // namespace sim
