#pragma once
// A shared library of the program's (the desktop module, the audio module),
// loaded on first use from the places its helpers live (ProgramFolder.h):
// dlopen with every symbol bound at once and none shared, then its one C
// factory. When it is missing or cannot be loaded, the reason, worded for
// the person who runs the program.

#include <optional>
#include <string>
#include <vector>

namespace base {

class CompanionModule {
 public:
  // fileName: "libvelimar-desktop.so"; factoryName: the C symbol it exports;
  // description: what the reasons call it ("the desktop module").
  CompanionModule(std::string fileName, std::string factoryName, std::string description);

  // The factory as the module exports it; null when it cannot be loaded.
  // Loads at the first call; the module stays loaded for the process's life.
  template <typename Factory>
  Factory factory() {
    return reinterpret_cast<Factory>(load());
  }
  // Why the module cannot be loaded; absent once it is.
  std::optional<std::string> problem();
  // Where the module is looked for, in order.
  std::vector<std::string> places() const;

 private:
  void* load();

  std::string fileName_;
  std::string factoryName_;
  std::string description_;
  bool tried_ = false;
  void* factory_ = nullptr;
  std::string problem_;
};

}  // namespace base
