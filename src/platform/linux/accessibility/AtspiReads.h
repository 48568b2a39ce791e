#pragma once
// Typed reads of one AT-SPI object, each a call or two over D-Bus. Failures
// are result codes. libatspi answers many calls on vanished objects with
// empty values instead of errors: unless a read says otherwise, whether the
// object has gone away is for the caller to find out from its state set.

#include <atspi/atspi.h>

#include <cstdint>
#include <expected>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>

#include "platform/Accessibility.h"
#include "platform/linux/accessibility/GlibHandles.h"
#include "platform/linux/accessibility/TextOffsets.h"

namespace linuxdesktop {

template <class T>
using AX = std::expected<T, platform::AXError>;

inline std::unexpected<platform::AXError> axError(platform::AXError code) { return std::unexpected(code); }

// std::expected::transform, which libstdc++ 12 does not have yet.
template <class T, class F>
auto mapValue(AX<T> outcome, F&& f) -> AX<std::invoke_result_t<F, T&&>> {
  if (!outcome) return axError(outcome.error());
  return std::forward<F>(f)(std::move(*outcome));
}

// The object's states; -25202 when libatspi reports it defunct (which is also
// how it answers a failed state read).
AX<GObjectPtr<AtspiStateSet>> statesOf(AtspiAccessible* object);
bool has(AtspiStateSet* states, AtspiStateType state);

AX<AtspiRole> roleOf(AtspiAccessible* object);

// One of the object's attributes (the toolkit's name-value pairs, such as a
// web page's "id"); -25205 when the object has no such attribute, -25202 when
// it has gone away.
AX<std::string> attributeOf(AtspiAccessible* object, const char* name);

AX<GObjectPtr<AtspiAccessible>> parentOf(AtspiAccessible* object);
// The root object of an application, which is what a desktop child denotes.
bool isApplicationRoot(const AtspiAccessible* object);
std::string busNameOf(const AtspiAccessible* object);
// An object's name on the bus: its application's bus name and its path.
std::string keyOf(const AtspiAccessible* object);

// The object's text interface, -25205 when it has none.
AX<GObjectPtr<AtspiText>> textOf(AtspiAccessible* object);
// The characters [start, end) as UTF-16; end -1 reads to the end.
AX<std::u16string> readText(AtspiText* text, std::int64_t start, std::int64_t end);
// The selection, or the caret as an empty span when nothing is selected (or
// the toolkit's selection cannot be believed).
AX<CharacterSpan> selectionOf(AtspiText* text);

base::Rect rectOf(const AtspiRect& rect);

}  // namespace linuxdesktop
