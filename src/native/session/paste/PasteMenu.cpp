#include "native/session/paste/PasteMenu.h"

#include <cstdint>
#include <optional>
#include <string_view>

namespace native {

using platform::Attribute;
using platform::AXValue;
using platform::Element;

namespace {

constexpr int menuDepthLimit = 4;
constexpr std::size_t menuChildrenLimit = 100;
// Each element costs a few accessibility calls (2.5 ms a menu item over
// AT-SPI): a menu bar of ten menus of a hundred items took 2.5 s. The search
// stops after this long, which covers the first two hundred elements or so,
// and the paste goes by the chord (a terminal's is refused).
constexpr double menuSearchSeconds = 0.5;

bool isTextEqual(const platform::AXResult& result, std::u16string_view expected, bool ignoreCase = false) {
  if (result.error != platform::kAXErrorSuccess || !result.value) return false;
  auto* text = result.value->get<std::u16string>();
  if (text == nullptr || text->size() != expected.size()) return false;
  for (std::size_t i = 0; i < text->size(); ++i) {
    char16_t c = (*text)[i];
    if (ignoreCase && c >= u'A' && c <= u'Z') c = static_cast<char16_t>(c - u'A' + u'a');
    if (c != expected[i]) return false;
  }
  return true;
}

std::optional<std::int64_t> number(const platform::AXResult& result) {
  if (result.error != platform::kAXErrorSuccess || !result.value) return std::nullopt;
  if (auto* integer = result.value->get<std::int64_t>()) return *integer;
  if (auto* flag = result.value->get<bool>()) return *flag ? 1 : 0;
  return std::nullopt;
}

// The first enabled menu item with Command+V, depth first, down to menus of
// submenus (the items of submenus lie deeper and are not examined), unless
// the clock passes the deadline first.
std::optional<Element> findPasteItem(platform::Accessibility& ax, platform::MainLoop& clock, double deadline,
                                     const Element& element, int depth) {
  if (depth > menuDepthLimit || clock.now() >= deadline) return std::nullopt;
  if (isTextEqual(ax.copyAttributeValue(element, Attribute::role), u"AXMenuItem") &&
      isTextEqual(ax.copyAttributeValue(element, Attribute::menuItemKey), u"v", true) &&
      number(ax.copyAttributeValue(element, Attribute::menuItemModifiers)) == 0 &&
      number(ax.copyAttributeValue(element, Attribute::enabled)).value_or(0) != 0) {
    return element;
  }
  // The children of the deepest elements would not be examined.
  if (depth == menuDepthLimit) return std::nullopt;
  platform::AXResult children = ax.copyAttributeValue(element, Attribute::children);
  if (children.error != platform::kAXErrorSuccess || !children.value) return std::nullopt;
  auto* list = children.value->get<platform::AXList>();
  if (list == nullptr) return std::nullopt;
  std::size_t searched = 0;
  for (const AXValue& child : *list) {
    if (searched++ == menuChildrenLimit) break;
    auto* childElement = child.get<Element>();
    if (childElement == nullptr) continue;
    if (auto found = findPasteItem(ax, clock, deadline, *childElement, depth + 1)) return found;
  }
  return std::nullopt;
}

}  // namespace

MenuPress pressPasteItem(platform::Accessibility& ax, platform::MainLoop& clock, base::Pid pid) {
  platform::AXResult menuBar = ax.copyAttributeValue(ax.application(pid), Attribute::menuBar);
  if (menuBar.error != platform::kAXErrorSuccess || !menuBar.value) return MenuPress::none;
  auto* bar = menuBar.value->get<Element>();
  if (bar == nullptr) return MenuPress::none;
  auto item = findPasteItem(ax, clock, clock.now() + menuSearchSeconds, *bar, 0);
  if (!item) return MenuPress::none;
  platform::AXError pressed = ax.press(*item);
  if (pressed == platform::kAXErrorSuccess) return MenuPress::accepted;
  // The application did not answer in time: it may still paste.
  return pressed == platform::kAXErrorCannotComplete ? MenuPress::unanswered : MenuPress::none;
}

}  // namespace native
