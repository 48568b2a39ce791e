/*
 * Reads, fills and empties the X11 CLIPBOARD selection from outside the program under test.
 * Reading and the plain owner go through xclip processes, binary content under several targets
 * goes through a Python script fed by a temporary file, and clearing and the silent owner talk to
 * Xlib directly. The selection belongs to the X server, so each new owner displaces the one
 * before.
 */
#include "Clipboard.h"

#include <X11/Xlib.h>
#include <glib.h>
#include <stdlib.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <set>
#include <sstream>

namespace e2e {

namespace {

const std::set<std::string> metaTargets{"TARGETS", "TIMESTAMP", "MULTIPLE", "SAVE_TARGETS"};

// Lets binary content such as a PNG travel inside JSON text. The length is passed explicitly, so
// zero bytes are encoded too.
std::string base64(const std::string& bytes) {
  gchar* encoded = g_base64_encode(reinterpret_cast<const guchar*>(bytes.data()), bytes.size());
  std::string text(encoded);
  g_free(encoded);
  return text;
}

// A file that goes away with the object.
class TemporaryFile {
 public:
  explicit TemporaryFile(const std::string& content) {
    // mkstemp replaces the X's inside path_ itself, so path() names the file really created.
    int fd = mkstemp(path_.data());
    if (fd < 0) return;
    std::size_t written = 0;
    // write may take only part of the data, so each round continues after the bytes already
    // written.
    while (written < content.size()) {
      ssize_t n = write(fd, content.data() + written, content.size() - written);
      if (n <= 0) break;
      written += static_cast<std::size_t>(n);
    }
    close(fd);
  }
  ~TemporaryFile() { std::remove(path_.c_str()); }
  TemporaryFile(const TemporaryFile&) = delete;
  TemporaryFile& operator=(const TemporaryFile&) = delete;
  const std::string& path() const { return path_; }

 private:
  std::string path_ = "/tmp/velimar-e2e-XXXXXX";
};

}  // namespace

// Asks for the list of targets first, then runs xclip once for each. A target that is listed but
// cannot be read stays in the map as "<refused>", so a comparison shows it instead of missing it.
std::map<std::string, std::string> clipboardContents() {
  std::map<std::string, std::string> contents;
  std::istringstream targets(run({"/usr/bin/xclip", "-o", "-selection", "clipboard", "-t", "TARGETS"}).value_or(""));
  for (std::string target; std::getline(targets, target);) {
    if (target.empty() || metaTargets.contains(target)) continue;
    contents[target] = run({"/usr/bin/xclip", "-o", "-selection", "clipboard", "-t", target}).value_or("<refused>");
  }
  return contents;
}

std::unique_ptr<ScriptApp> gtkOwnsClipboard(const std::vector<std::pair<std::string, std::string>>& targets) {
  Json description = Json::object();
  for (const auto& [target, bytes] : targets) description[target] = base64(bytes);
  TemporaryFile file(description.dump());
  // It answers "ready" once it owns the selection, after reading the file.
  return std::make_unique<ScriptApp>(std::vector<std::string>{"clipboard_owner.py", "targets", file.path()});
}

bool xclipOwnsClipboard(const std::string& target, const std::string& data) {
  // The target and the path reach the shell as $0 and $1, so they need no quoting. If the forked
  // server kept the pipe of run open, run would wait out its ten seconds and report a failure.
  TemporaryFile file(data);
  // xclip forks a server and keeps the inherited output open: send it nowhere.
  return run({"/bin/sh", "-c", "exec /usr/bin/xclip -selection clipboard -t \"$0\" -i \"$1\" >/dev/null 2>&1", target,
              file.path()})
      .has_value();
}

void clearClipboard() {
  Display* x = XOpenDisplay(nullptr);
  if (x == nullptr) return;
  // Closing the display also sends the buffered request, so no separate flush is needed.
  XSetSelectionOwner(x, XInternAtom(x, "CLIPBOARD", False), None, CurrentTime);
  XCloseDisplay(x);
}

struct SilentClipboardOwner::Connection {
  Display* display = XOpenDisplay(nullptr);
  ::Window window = None;
  // Needs an open display; the constructor and owns() check for one before they call it.
  Atom clipboard() const { return XInternAtom(display, "CLIPBOARD", False); }
};

SilentClipboardOwner::SilentClipboardOwner() : connection_(std::make_unique<Connection>()) {
  Display* x = connection_->display;
  if (x == nullptr) return;
  // A selection can only be owned by a window, so this one exists for that alone and is never
  // mapped.
  connection_->window = XCreateSimpleWindow(x, DefaultRootWindow(x), 0, 0, 1, 1, 0, 0, 0);
  XSetSelectionOwner(x, connection_->clipboard(), connection_->window, CurrentTime);
  // Waits until the server has handled the request, so the ownership is settled when the
  // constructor returns.
  XSync(x, False);
}

SilentClipboardOwner::~SilentClipboardOwner() {
  // Its window, and with it the ownership, goes with the connection.
  if (connection_->display != nullptr) XCloseDisplay(connection_->display);
}

bool SilentClipboardOwner::owns() {
  return connection_->display != nullptr &&
         XGetSelectionOwner(connection_->display, connection_->clipboard()) == connection_->window;
}

}  // namespace e2e
