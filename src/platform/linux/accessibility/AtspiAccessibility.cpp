#include "platform/linux/accessibility/AtspiAccessibility.h"

#include <memory>
#include <type_traits>

#include "platform/linux/accessibility/ApplicationAttributes.h"
#include "platform/linux/accessibility/AtspiElement.h"
#include "platform/linux/accessibility/ElementAttributes.h"
#include "platform/linux/accessibility/MenuAttributes.h"
#include "platform/linux/accessibility/TextAttributes.h"

namespace linuxdesktop {

using platform::Attribute;
using platform::AXError;
using platform::AXValue;
using platform::Element;
using platform::kAXErrorAttributeUnsupported;
using platform::kAXErrorCannotComplete;
using platform::kAXErrorFailure;
using platform::kAXErrorInvalidUIElement;
using platform::kAXErrorNoValue;
using platform::kAXErrorSuccess;

namespace {

using Reader = AX<AXValue> (*)(AtspiAccessible*);
using RangeReader = AX<AXValue> (*)(AtspiAccessible*, base::Range);

// What any element answers. Menu item modifiers are read with where the keys
// of the element's application go, and the application's own attributes
// only by an application: neither has a reader here.
Reader elementReader(Attribute attribute) {
  switch (attribute) {
    case Attribute::role: return &readRole;
    case Attribute::subrole: return &readSubrole;
    case Attribute::description: return &readDescription;
    case Attribute::enabled: return &readEnabled;
    case Attribute::children: return &readChildren;
    case Attribute::window: return &readWindow;
    case Attribute::position: return &readPosition;
    case Attribute::size: return &readSize;
    case Attribute::classList: return &readClassList;
    case Attribute::identifier: return &readIdentifier;
    case Attribute::value: return &readValue;
    case Attribute::selectedText: return &readSelectedText;
    case Attribute::selectedTextRange: return &readSelectedTextRange;
    case Attribute::menuItemKey: return &readMenuItemCmdChar;
    case Attribute::menuItemModifiers:
    case Attribute::focusedElement:
    case Attribute::menuBar:
    case Attribute::manualAccessibility:
    case Attribute::enhancedUserInterface: return nullptr;
  }
  return nullptr;
}

// The readers that make sure of the object themselves.
bool checksLiveness(Attribute attribute) {
  return attribute == Attribute::role || attribute == Attribute::subrole || attribute == Attribute::enabled ||
         attribute == Attribute::classList || attribute == Attribute::identifier;
}

// Answers libatspi never makes up: the object gave them.
template <class T>
bool speaksForItself(const AX<T>& outcome) {
  if constexpr (std::is_same_v<T, AXValue>) {
    if (!outcome) return false;
    const auto* text = outcome->template get<std::u16string>();
    const auto* list = outcome->template get<platform::AXList>();
    return (text != nullptr && !text->empty()) || (list != nullptr && !list->empty()) ||
           outcome->template get<Element>() != nullptr;
  }
  return false;
}

// Only an application answers these.
Reader applicationReader(Attribute attribute) {
  if (attribute == Attribute::focusedElement) return &readFocusedElement;
  if (attribute == Attribute::menuBar) return &readMenuBar;
  return nullptr;
}

RangeReader rangeReader(platform::RangeAttribute attribute) {
  return attribute == platform::RangeAttribute::stringForRange ? &readStringForRange : &readBoundsForRange;
}

// An application's two switches for its accessibility tree are, on this
// desktop, the one switch of the desktop.
bool isSwitch(Attribute attribute) {
  return attribute == Attribute::manualAccessibility || attribute == Attribute::enhancedUserInterface;
}

// Whether object answers attribute at all.
bool isKnown(AtspiAccessible* object, Attribute attribute) {
  return elementReader(attribute) != nullptr || attribute == Attribute::menuItemModifiers ||
         (isApplicationRoot(object) && (applicationReader(attribute) != nullptr || isSwitch(attribute)));
}

AXError codeOf(const AX<void>& outcome) { return outcome ? kAXErrorSuccess : outcome.error(); }

platform::AXResult resultOf(AX<AXValue> outcome) {
  if (!outcome) return {outcome.error(), std::nullopt};
  return {kAXErrorSuccess, std::move(*outcome)};
}

}  // namespace

AtspiAccessibility::AtspiAccessibility(GlibMainLoop& loop, std::function<std::optional<base::Pid>()> frontmostPid,
                                       ExtentsOrigin extentsOrigin)
    : session_(loop), frontmostPid_(std::move(frontmostPid)), placement_(session_, std::move(extentsOrigin)) {}

Element AtspiAccessibility::systemWide() { return Element(std::make_shared<const SystemWideRef>()); }

Element AtspiAccessibility::application(base::Pid pid) {
  return Element(std::make_shared<const ApplicationRef>(pid));
}

// Runs operation on object and makes its outcome say what happened: a call
// that ran into the timeout (-25204; the application is then left alone for
// a while), an object that has gone away (-25202), or the operation's own
// answer. libatspi drops the error replies of many method calls and answers
// with empty texts and lists, no element, or made-up numbers instead; such
// answers are believed only once a state read after them found the object.
template <class T, class Operation>
AX<T> AtspiAccessibility::guarded(AtspiAccessible* object, Liveness liveness, Operation operation) {
  std::string busName = busNameOf(object);
  Stalls& stalls = session_.stalls();
  if (stalls.stalled(busName, session_.now())) return axError(kAXErrorCannotComplete);
  if (!session_.firstContact().reach(busName)) {
    stalls.record(busName, session_.now());
    return axError(kAXErrorCannotComplete);
  }
  // A call that ran out of time fails or leaves a made-up answer; asking
  // again would only wait as long once more.
  auto timedOut = [&](double since) {
    if (session_.now() - since < AtspiSession::kTimedOutSeconds) return false;
    stalls.record(busName, session_.now());
    return true;
  };
  double start = session_.now();
  AX<T> outcome = operation(object);
  stalls.spent(busName, session_.now() - start, session_.now());
  if (outcome && (liveness == Liveness::checked || speaksForItself(outcome))) return outcome;
  if (timedOut(start)) return axError(kAXErrorCannotComplete);
  if (liveness == Liveness::checked) return outcome;
  double probed = session_.now();
  bool vanished = !statesOf(object);
  stalls.spent(busName, session_.now() - probed, session_.now());
  if (timedOut(probed)) return axError(kAXErrorCannotComplete);
  if (vanished) return axError(kAXErrorInvalidUIElement);
  return outcome;
}

// A process's application is remembered; when it turns out gone it is
// looked up afresh, once, as another application may have its process id now.
template <class T, class Operation>
AX<T> AtspiAccessibility::onApplication(base::Pid pid, Liveness liveness, Operation operation) {
  AX<T> outcome = axError(kAXErrorInvalidUIElement);
  for (int attempt = 0; attempt < 2; ++attempt) {
    AX<GObjectPtr<AtspiAccessible>> root = session_.application(pid);
    if (!root) return axError(root.error());
    outcome = guarded<T>(root->get(), liveness, operation);
    if (outcome || outcome.error() != kAXErrorInvalidUIElement) break;
    session_.forgetApplication(pid);
  }
  return outcome;
}

template <class T, class Operation>
AX<T> AtspiAccessibility::onElement(const Element& element, Liveness liveness, Operation operation) {
  if (!session_.ready()) return axError(kAXErrorFailure);
  if (const auto* object = element.as<AtspiElementRef>()) return guarded<T>(object->object(), liveness, operation);
  if (const auto* application = element.as<ApplicationRef>()) {
    return onApplication<T>(application->pid(), liveness, operation);
  }
  return axError(kAXErrorAttributeUnsupported);
}

AX<AXValue> AtspiAccessibility::readSwitch() {
  return mapValue(session_.accessibilitySwitch().enabled(), [](bool on) { return AXValue(on); });
}

AX<AXValue> AtspiAccessibility::readSystemWide(Attribute attribute) {
  if (attribute != Attribute::focusedElement) return axError(kAXErrorAttributeUnsupported);
  std::optional<base::Pid> pid = frontmostPid_();
  if (!pid) return axError(kAXErrorNoValue);
  AX<AXValue> focused = onApplication<AXValue>(*pid, Liveness::unchecked, &readFocusedElement);
  // The frontmost application not being on the bus means no focus is known.
  if (!focused && focused.error() == kAXErrorInvalidUIElement) return axError(kAXErrorNoValue);
  return focused;
}

AX<AXValue> AtspiAccessibility::readObject(AtspiAccessible* object, Attribute attribute) {
  if (isApplicationRoot(object)) {
    if (isSwitch(attribute)) return readSwitch();
    if (Reader reader = applicationReader(attribute)) return reader(object);
  }
  if (Reader reader = elementReader(attribute)) {
    AX<AXValue> value = reader(object);
    return attribute == Attribute::position ? placement_.placed(object, std::move(value)) : value;
  }
  if (attribute == Attribute::menuItemModifiers) {
    return readMenuItemCmdModifiers(object, [&] { return itemKeyTarget(object); });
  }
  return axError(kAXErrorAttributeUnsupported);
}

// Where the keys of a menu item's shortcut would go: to the focus of its
// application, found by process as application(pid) finds it.
KeyTarget AtspiAccessibility::itemKeyTarget(AtspiAccessible* object) {
  AX<base::Pid> pid = session_.pidOf(object);
  if (!pid) return KeyTarget::application;
  AX<GObjectPtr<AtspiAccessible>> application = session_.application(*pid);
  return application ? linuxdesktop::keyTargetOf(application->get()) : KeyTarget::application;
}

AX<AXValue> AtspiAccessibility::read(const Element& element, Attribute attribute) {
  if (!session_.ready()) return axError(kAXErrorFailure);
  if (element.as<SystemWideRef>() != nullptr) return readSystemWide(attribute);
  // The switch belongs to the desktop: an application need not be on the bus yet to have it.
  if (isSwitch(attribute) && element.as<ApplicationRef>() != nullptr) return readSwitch();
  Liveness liveness = checksLiveness(attribute) ? Liveness::checked : Liveness::unchecked;
  return onElement<AXValue>(element, liveness, [&](AtspiAccessible* object) { return readObject(object, attribute); });
}

platform::AXResult AtspiAccessibility::copyAttributeValue(const Element& element, Attribute attribute) {
  return resultOf(read(element, attribute));
}

platform::AXResult AtspiAccessibility::copyRangeAttributeValue(const Element& element,
                                                               platform::RangeAttribute attribute,
                                                               base::Range range) {
  return resultOf(onElement<AXValue>(element, Liveness::unchecked, [&](AtspiAccessible* object) {
    AX<AXValue> value = rangeReader(attribute)(object, range);
    return attribute == platform::RangeAttribute::boundsForRange ? placement_.placed(object, std::move(value)) : value;
  }));
}

// Turning the switch off would take the tree away from every assistive
// technology of the desktop: only switching it on is done.
AX<void> AtspiAccessibility::writeSwitch(const AXValue& value) {
  const bool* on = value.get<bool>();
  if (on == nullptr || !*on) return axError(kAXErrorFailure);
  AXError code = session_.accessibilitySwitch().enable();
  if (code != kAXErrorSuccess) return axError(code);
  return {};
}

AX<void> AtspiAccessibility::write(const Element& element, Attribute attribute, const AXValue& value) {
  if (!session_.ready()) return axError(kAXErrorFailure);
  if (isSwitch(attribute) && element.as<ApplicationRef>() != nullptr) return writeSwitch(value);
  return onElement<void>(element, Liveness::unchecked, [&](AtspiAccessible* object) -> AX<void> {
    if (isSwitch(attribute) && isApplicationRoot(object)) return writeSwitch(value);
    if (attribute == Attribute::selectedText) return setSelectedText(object, value);
    return axError(isKnown(object, attribute) ? kAXErrorFailure : kAXErrorAttributeUnsupported);
  });
}

AXError AtspiAccessibility::setAttributeValue(const Element& element, Attribute attribute,
                                              const AXValue& value) {
  return codeOf(write(element, attribute, value));
}

AX<bool> AtspiAccessibility::settable(const Element& element, Attribute attribute) {
  if (isSwitch(attribute) && element.as<ApplicationRef>() != nullptr) {
    if (!session_.ready()) return axError(kAXErrorFailure);
    return true;
  }
  return onElement<bool>(element, Liveness::checked, [&](AtspiAccessible* object) -> AX<bool> {
    // libatspi asks for an object's interfaces once and keeps them: this state read tells it is there.
    AX<GObjectPtr<AtspiStateSet>> states = statesOf(object);
    if (!states) return axError(states.error());
    if (attribute == Attribute::selectedText) return canSetSelectedText(object, states->get());
    if (!isKnown(object, attribute)) return axError(kAXErrorAttributeUnsupported);
    return isSwitch(attribute);  // of the rest only an application's switch
  });
}

platform::AXSettable AtspiAccessibility::isAttributeSettable(const Element& element, Attribute attribute) {
  AX<bool> outcome = settable(element, attribute);
  if (!outcome) return {outcome.error(), false};
  return {kAXErrorSuccess, *outcome};
}

platform::AXError AtspiAccessibility::press(const Element& element) {
  return codeOf(onElement<void>(element, Liveness::unchecked, [](AtspiAccessible* object) { return linuxdesktop::press(object); }));
}

platform::AXPid AtspiAccessibility::getPid(const Element& element) {
  if (const auto* application = element.as<ApplicationRef>()) return {kAXErrorSuccess, application->pid()};
  AX<base::Pid> pid = onElement<base::Pid>(element, Liveness::checked, [&](AtspiAccessible* object) {
    AX<GObjectPtr<AtspiStateSet>> alive = statesOf(object);
    if (!alive) return AX<base::Pid>(axError(alive.error()));
    return session_.pidOf(object);
  });
  if (!pid) return {pid.error(), 0};
  return {kAXErrorSuccess, *pid};
}

}  // namespace linuxdesktop
