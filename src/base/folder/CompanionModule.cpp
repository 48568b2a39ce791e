/*
 * Finds the library's file, opens it and looks up its factory symbol, once per object. Both public
 * queries go through load(), which keeps either the factory or the reason for the failure, so
 * asking for the problem can itself load the module.
 */
#include "base/folder/CompanionModule.h"

#include <dlfcn.h>
#include <unistd.h>

#include "base/folder/ProgramFolder.h"

namespace base {

CompanionModule::CompanionModule(std::string fileName, std::string factoryName, std::string description)
    : fileName_(std::move(fileName)), factoryName_(std::move(factoryName)), description_(std::move(description)) {}

std::vector<std::string> CompanionModule::places() const { return companionPlaces(fileName_); }

void* CompanionModule::load() {
  if (tried_) return factory_;
  tried_ = true;
  std::string looked;
  for (const std::string& path : places()) {
    if (access(path.c_str(), F_OK) != 0) {
      looked += (looked.empty() ? "" : ", ") + path;
      continue;
    }
    void* module = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    factory_ = module != nullptr ? dlsym(module, factoryName_.c_str()) : nullptr;
    if (factory_ == nullptr) {
      // dlerror names the module and the library or symbol it lacks.
      const char* why = dlerror();
      problem_ = description_ + " cannot be loaded: " + std::string(why != nullptr ? why : path);
    }
    // The first file that exists settles the outcome: when it fails to open or lacks the symbol,
    // the next place is not tried.
    return factory_;
  }
  problem_ = description_ + " is missing (looked for " + looked + ")";
  return nullptr;
}

std::optional<std::string> CompanionModule::problem() {
  return load() != nullptr ? std::nullopt : std::optional<std::string>(problem_);
}

}  // namespace base
