// Pasting through a borrowed clipboard: by the application's Paste menu item
// or by the paste chord posted to its process; and, when the clipboard cannot
// be borrowed, writing or typing the text directly. Once a paste is sent, the
// clipboard keeps the text for the target's process after it is given back,
// so that a paste the application makes late still gets the text: for a
// while in a field, and in a terminal until it has had it (a terminal that
// got the user's clipboard instead would run it).

#include "core/insertion/BrowserInsertionPolicy.h"
#include "native/bridge/Bridge.h"

namespace native {

namespace {

constexpr int menuDepthLimit = 4;
constexpr std::size_t menuChildrenLimit = 100;
// Each element costs a few accessibility calls (2.5 ms a menu item over
// AT-SPI): a menu bar of ten menus of a hundred items took 2.5 s. The search
// stops after this long, which covers the first two hundred elements or so,
// and the paste goes by the chord (a terminal's is refused).
constexpr double menuSearchSeconds = 0.5;
// How long a field's late paste still gets the text: an application busy or
// stopped for longer has most likely dropped the paste, and the user's own
// next paste there must get the user's clipboard.
constexpr double fieldKeepSeconds = 60;

std::unexpected<Error> pasteRefusal(Failure failure, Check check) {
  return std::unexpected(Error(insertionError(failure, check)));
}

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

Bridge::MenuPress Bridge::pasteUsingMenu() {
  platform::AXResult menuBar = ax_.copyAttributeValue(ax_.application(targetPID), Attribute::menuBar);
  if (menuBar.error != platform::kAXErrorSuccess || !menuBar.value) return MenuPress::none;
  auto* bar = menuBar.value->get<Element>();
  if (bar == nullptr) return MenuPress::none;
  auto item = findPasteItem(ax_, desktop_.loop, desktop_.loop.now() + menuSearchSeconds, *bar, 0);
  if (!item) return MenuPress::none;
  platform::AXError pressed = ax_.press(*item);
  if (pressed == platform::kAXErrorSuccess) return MenuPress::accepted;
  // The application did not answer in time: it may still paste.
  return pressed == platform::kAXErrorCannotComplete ? MenuPress::unanswered : MenuPress::none;
}

Result<std::shared_ptr<core::TemporaryPasteboard>> Bridge::beginPaste(const Text& text, const std::string& token,
                                                                      const Element& target_,
                                                                      bool requireMenuAcknowledgement,
                                                                      bool preferKeyboard) {
  if (pasteboard) return pasteRefusal(Failure::targetChanged, Check::pasteBusy);
  platform::KeyInjector& injector = desktop_.keyInjector;
  if (!injector.mayPost()) return std::unexpected(Error(Failure::permissionRequired));

  auto board = std::make_shared<core::TemporaryPasteboard>(desktop_.pasteboard,
                                                           core::TemporaryPasteboard::sessionMaxBytes);
  if (auto begun = board->begin(text, avoidClipboardHistory); !begun) return std::unexpected(Error(begun.error()));
  pasteboard = board;
  auto giveBack = [&](Error error) -> Result<std::shared_ptr<core::TemporaryPasteboard>> {
    board->restore();
    pasteboard.reset();
    return std::unexpected(std::move(error));
  };

  std::optional<Element> current = focused();
  if (!current || !(*current == target_) || !targetID || *targetID != token) {
    return giveBack(insertionError(Failure::targetChanged, Check::pasteFocus));
  }
  if (auto selection = validateSelection(target_, target_, false); !selection) return giveBack(selection.error());
  if (targetValue) {
    std::optional<Text> now = fieldValue(target_);
    if (!now || !core::canonicallyEqual(*now, *targetValue)) {
      return giveBack(insertionError(Failure::targetChanged, Check::pasteValue));
    }
  }
  std::optional<double> keepSeconds = targetIsTerminal ? std::nullopt : std::optional<double>(fieldKeepSeconds);
  // A press that went unanswered may still paste: a second delivery could paste twice.
  if (!preferKeyboard && pasteUsingMenu() != MenuPress::none) {
    board->sentTo(targetPID, keepSeconds);
    return board;
  }
  if (requireMenuAcknowledgement) return giveBack(Failure::unsupportedInput);
  if (!injector.pressFor(targetPID, keys::code::v, keys::flag::anyCommand)) {
    return giveBack(Failure::permissionRequired);
  }
  board->sentTo(targetPID, keepSeconds);
  return board;
}

Result<std::shared_ptr<core::TemporaryPasteboard>> Bridge::pasteOrWrite(const Text& text, const std::string& token,
                                                                        const Element& target_,
                                                                        bool preferKeyboard) {
  auto pasted = beginPaste(text, token, target_, false, preferKeyboard);
  if (pasted) return pasted;
  auto* clipboard = std::get_if<core::TemporaryPasteboard::Failure>(&pasted.error());
  if (clipboard == nullptr || !core::TemporaryPasteboard::leavesClipboardForDirectWrite(*clipboard)) return pasted;

  // The clipboard is untouched: deliver the text another way.
  auto direct = core::BrowserInsertionPolicy::direct(traits(targetPID));
  if (direct == core::BrowserInsertionPolicy::DirectInsertion::accessibilityWrite) {
    if (canSetText && ax_.setAttributeValue(target_, Attribute::selectedText, AXValue(text)) == platform::kAXErrorSuccess) {
      return nullptr;
    }
    return pasteRefusal(Failure::unsupportedInput, Check::clipboardTooLarge);
  }
  auto typed = insertChromeText(text, token, target_);
  if (typed) return nullptr;
  if (auto* failure = std::get_if<Failure>(&typed.error()); failure && *failure == Failure::unsupportedInput) {
    return pasteRefusal(Failure::unsupportedInput, Check::clipboardTooLarge);
  }
  return std::unexpected(typed.error());
}

}  // namespace native
