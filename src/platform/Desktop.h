#pragma once
// The whole platform seam: every service the system needs from the desktop.

#include "platform/Accessibility.h"
#include "platform/AudioHardware.h"
#include "platform/KeyInjector.h"
#include "platform/KeyTap.h"
#include "platform/MainLoop.h"
#include "platform/Pasteboard.h"
#include "platform/Permissions.h"
#include "platform/ScreenCapture.h"
#include "platform/WindowServer.h"
#include "platform/Workspace.h"

namespace platform {

struct Desktop {
  Accessibility& accessibility;
  KeyTap& keyTap;
  KeyInjector& keyInjector;
  Workspace& workspace;
  Pasteboard& pasteboard;
  WindowServer& windowServer;
  ScreenCapture& screenCapture;
  AudioHardware& audio;
  Permissions& permissions;
  MainLoop& loop;
};

}  // namespace platform
