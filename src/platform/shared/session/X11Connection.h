#pragma once
// The one X connection of the main loop, shared by the backend's services:
// atoms, trapped errors, and every event read handed to the handlers added.

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include <X11/Xlib.h>
#include <glib.h>

#include "platform/shared/session/WindowProperty.h"

namespace linuxdesktop {

class X11Connection {
 public:
  // Absent when there is no display to connect to. Its events are read on
  // context (the default main context unless given), by the thread that serves it.
  static std::unique_ptr<X11Connection> open(GMainContext* context = nullptr);
  ~X11Connection();
  X11Connection(const X11Connection&) = delete;
  X11Connection& operator=(const X11Connection&) = delete;

  Display* display() const { return display_; }
  ::Window root() const { return root_; }
  // False once the connection broke; nothing may use the display then.
  bool alive() const { return alive_; }

  Atom atom(std::string_view name);

  // Every event read goes to every handler, in the order they were added.
  using Handler = std::function<void(XEvent& event)>;
  void addHandler(Handler handler);
  // Called once when the connection breaks.
  void onBroken(std::function<void()> fn) { broken_.push_back(std::move(fn)); }
  // Reads and dispatches what the server has sent so far.
  void dispatchPending();

  // Runs fn with X errors trapped and the requests flushed; the code of the
  // first error fn caused, 0 when none.
  int trapErrors(const std::function<void()>& fn);
  // The same for requests that wait for a reply, which report their own
  // errors before they return: no round trips of its own.
  int trapReplyErrors(const std::function<void()>& fn);

  // Window properties; absent when the window has no such property (or is
  // gone). Cardinals are the 32-bit items: none in a property of another format.
  std::optional<std::vector<unsigned long>> cardinals(::Window window, std::string_view property, Atom type);
  std::optional<std::string> bytes(::Window window, std::string_view property, Atom type);
  std::optional<WindowProperty> read(::Window window, std::string_view property, Atom type);

 private:
  X11Connection(Display* display, GMainContext* context);
  void markBroken();
  struct Source;
  static Source* makeSource(X11Connection* connection, GMainContext* context);

  Display* display_;
  ::Window root_;
  bool alive_ = true;
  Source* source_ = nullptr;
  std::unordered_map<std::string, Atom> atoms_;
  std::vector<Handler> handlers_;
  std::vector<std::function<void()>> broken_;
};

}  // namespace linuxdesktop
