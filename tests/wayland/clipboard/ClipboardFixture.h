#pragma once
// The data-control clipboard on the Wayland test desktop, against other
// clients that are real ones: wl-clipboard's wl-copy and wl-paste, and a GTK
// window that copies several types (tests/wayland/apps/clipboard_window.py).
// Our clipboard serves from the main loop, so every wait here serves it too.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/shared/session/GlibMainLoop.h"
#include "platform/wayland/clipboard/DataControlClipboard.h"
#include "platform/wayland/connection/WaylandConnection.h"
#include "support/Subprocess.h"

namespace clipboardtest {

using platform::Bytes;
using Types = std::vector<std::pair<std::string, Bytes>>;

class ClipboardTest : public testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  bool pumpUntil(const std::function<bool()>& done, double seconds = 5) { return loop_->runUntil(done, seconds); }

  // Another client's copy, held until the returned process is destroyed.
  std::unique_ptr<testsupport::Subprocess> wlCopy(const std::string& text);
  std::unique_ptr<testsupport::Subprocess> gtkCopies(const Types& types);
  // What another client (wl-paste) reads of a type; absent when refused.
  std::optional<Bytes> paste(const std::string& type);
  std::vector<std::string> pastedTypes();
  // The selection's types and bytes, as another client reads them.
  Types pastedContent();

  static Bytes bytes(std::string_view text) { return Bytes(text.begin(), text.end()); }
  static Types contentOf(const waylanddesktop::ClipboardContent& content);

  std::unique_ptr<linuxdesktop::GlibMainLoop> loop_;
  std::unique_ptr<waylanddesktop::WaylandConnection> connection_;
  std::unique_ptr<waylanddesktop::DataControlClipboard> clipboard_;

 private:
  std::optional<Bytes> run(std::vector<std::string> argv);
  // Waits until the selection changes from what it is when called.
  std::function<bool()> changed();
};

}  // namespace clipboardtest
