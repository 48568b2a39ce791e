#pragma once
// A text field of a simulated application that behaves as a real one does:
// typed Unicode key events insert at the selection, a paste inserts the
// pasteboard's string as read when the paste takes effect, a write of "AXSelectedText" replaces the selection,
// Return is counted. Its attributes are read from this model; a test can
// still override or script any of them on its node.

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/Accessibility.h"
#include "platform/sim/SimNode.h"

namespace sim {

class SimTextField {
 public:
  SimTextField(std::shared_ptr<SimNode> node, std::u16string role);

  SimNode& node() { return *node_; }
  platform::Element element() { return node_->element(); }

  std::u16string value;
  base::Range selection;
  std::optional<std::u16string> subrole;
  std::optional<std::u16string> description;
  std::optional<std::u16string> identifier;
  std::optional<std::vector<std::u16string>> classes;
  base::Rect frame{{100, 100}, {400, 24}};
  std::optional<platform::Element> window;
  bool acceptsSelectedTextWrites = true;  // "AXSelectedText" settable
  bool ignoresInput = false;              // the application drops what it is sent
  int returns = 0;                        // Return presses (without Shift)

  // Input, as the application receives it. By default it takes effect at
  // once; a test can set deliver to defer it.
  void type(const std::u16string& text);
  // fetch reads the pasteboard, when the paste takes effect.
  void paste(std::function<std::optional<std::string>()> fetch);
  void pressReturn(bool shift);
  std::function<void(std::function<void()> apply)> deliver = [](std::function<void()> apply) { apply(); };

  // Replace the selection by text and put the caret after it.
  void replaceSelection(const std::u16string& text);
  void setValue(std::u16string text);  // caret at the end

 private:
  void install();
  std::shared_ptr<SimNode> node_;
  std::u16string role_;
};

}  // namespace sim
