/*
 * Fetches the factory on first use and keeps the one object it makes; while there is none, each
 * call asks again.
 */
#include "native/backend/DesktopModuleLoader.h"

namespace native {

DesktopModuleLoader::DesktopModuleLoader() : file_(kDesktopModuleFile, kDesktopModuleFactory, "the desktop module") {}

DesktopModule* DesktopModuleLoader::module() {
  if (!module_) {
    if (auto create = file_.factory<DesktopModuleFactory>()) module_.reset(create(base::logging::level()));
  }
  return module_.get();
}

}  // namespace native
