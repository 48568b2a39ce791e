#pragma once
// Pressing the Paste item of an application's menu bar.

#include "platform/Accessibility.h"
#include "platform/MainLoop.h"

namespace native {

// How a press of the Paste menu item went: none was found or it failed,
// the application accepted it, or it did not answer in time.
enum class MenuPress { none, accepted, unanswered };

// The search gives up once the clock has run on for a while.
MenuPress pressPasteItem(platform::Accessibility& ax, platform::MainLoop& clock, base::Pid pid);

}  // namespace native
