#pragma once
// The desktop module (DesktopModule.h) as the program loads it: on the first
// call, from beside the program or <libdir>/velimar (base/folder/CompanionModule.h).

#include <memory>
#include <optional>
#include <string>

#include "base/folder/CompanionModule.h"
#include "native/backend/DesktopModule.h"

namespace native {

class DesktopModuleLoader {
 public:
  DesktopModuleLoader();

  // The module's backends and probe; null when it cannot be loaded.
  DesktopModule* module();
  // Why it cannot be loaded; absent once it is.
  std::optional<std::string> problem() { return file_.problem(); }

 private:
  base::CompanionModule file_;
  std::unique_ptr<DesktopModule> module_;
};

}  // namespace native
