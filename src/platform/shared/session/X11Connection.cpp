/*
 * Owns one X display and feeds its events into a GLib main context. open sets the error handlers
 * and connects; a GSource then watches Xlib's queue and the socket, and dispatchPending hands each
 * event to the handlers in the order they were added. When the connection breaks, markBroken
 * clears alive_ and runs the broken_ callbacks once; from then on the source ends, and error traps
 * and property reads fail before they reach Xlib.
 */
#include "platform/shared/session/X11Connection.h"

#include <utility>

#include <X11/Xatom.h>

#include "base/log/Log.h"

namespace linuxdesktop {

namespace {

// Xlib reports errors through one process-wide handler; each display is used
// by one thread only, so the trapped code is kept per thread.
thread_local int trappedError = 0;

// Keeps the first error since the trap began, as later ones may only follow from it.
int recordError(Display*, XErrorEvent* error) {
  if (trappedError == 0) trappedError = error->error_code;
  return 0;
}

// A broken connection must not end the process: Xlib exits after this
// handler unless an exit handler is set (below).
int ignoreIOError(Display*) { return 0; }

}  // namespace

std::unique_ptr<X11Connection> X11Connection::open(GMainContext* context) {
  XSetErrorHandler(&recordError);
  XSetIOErrorHandler(&ignoreIOError);
  Display* display = XOpenDisplay(nullptr);
  if (display == nullptr) return nullptr;
  return std::unique_ptr<X11Connection>(new X11Connection(display, context));
}

// Xlib reads events off the socket whenever a call waits for a reply, and
// keeps them in its own queue: a plain watch of the socket would not see
// them. The source is ready when Xlib's queue holds events or the socket is
// readable.
struct X11Connection::Source {
  // Has to stay the first member: GLib allocates the whole struct but deals in GSource pointers,
  // which the callbacks cast back to Source.
  GSource base;
  X11Connection* connection;
  gpointer tag;

  static gboolean prepare(GSource* source, gint* timeout) {
    *timeout = -1;
    auto* self = reinterpret_cast<Source*>(source);
    if (!self->connection->alive_) return FALSE;
    XFlush(self->connection->display_);  // requests made since the last round reach the server
    // Events already queued would not wake the poll, so they make the source ready at once.
    return XQLength(self->connection->display_) > 0;
  }
  static gboolean check(GSource* source) {
    auto* self = reinterpret_cast<Source*>(source);
    if (!self->connection->alive_) return FALSE;
    GIOCondition ready = g_source_query_unix_fd(source, self->tag);
    return XQLength(self->connection->display_) > 0 || (ready & (G_IO_IN | G_IO_HUP | G_IO_ERR)) != 0;
  }
  static gboolean dispatch(GSource* source, GSourceFunc, gpointer) {
    auto* self = reinterpret_cast<Source*>(source);
    X11Connection* connection = self->connection;
    GIOCondition ready = g_source_query_unix_fd(source, self->tag);
    // A hang-up comes before reading: events still queued are then not delivered.
    if ((ready & (G_IO_HUP | G_IO_ERR)) != 0) {
      connection->markBroken();
    } else {
      connection->dispatchPending();
    }
    return connection->alive_ ? G_SOURCE_CONTINUE : G_SOURCE_REMOVE;
  }
  static GSourceFuncs functions;
};

GSourceFuncs X11Connection::Source::functions = {&Source::prepare, &Source::check, &Source::dispatch, nullptr,
                                                 nullptr, nullptr};

X11Connection::Source* X11Connection::makeSource(X11Connection* connection, GMainContext* context) {
  auto* source = reinterpret_cast<Source*>(g_source_new(&Source::functions, sizeof(Source)));
  source->connection = connection;
  // Hang-ups and errors need not be asked for, as poll reports them anyway.
  source->tag = g_source_add_unix_fd(&source->base, ConnectionNumber(connection->display_), G_IO_IN);
  g_source_attach(&source->base, context);
  return source;
}

X11Connection::X11Connection(Display* display, GMainContext* context)
    : display_(display), root_(DefaultRootWindow(display)) {
  // Takes the place of Xlib's default, which exits. Xlib and the source both keep this pointer, so
  // the object must stay at its address.
  XSetIOErrorExitHandler(
      display_, [](Display*, void* self) { static_cast<X11Connection*>(self)->markBroken(); }, this);
  source_ = makeSource(this, context);
}

X11Connection::~X11Connection() {
  // The source goes before the display, because its callbacks use display_. The unref gives up the
  // reference kept since makeSource.
  g_source_destroy(&source_->base);
  g_source_unref(&source_->base);
  XCloseDisplay(display_);  // a broken connection still holds its memory
}

Atom X11Connection::atom(std::string_view name) {
  std::string key(name);
  // Each name costs a round trip to the server only once.
  auto found = atoms_.find(key);
  if (found != atoms_.end()) return found->second;
  Atom atom = XInternAtom(display_, key.c_str(), False);
  atoms_.emplace(std::move(key), atom);
  return atom;
}

void X11Connection::addHandler(Handler handler) { handlers_.push_back(std::move(handler)); }

void X11Connection::dispatchPending() {
  // Checked before each event, since a handler or XPending itself may find the connection broken.
  while (alive_ && XPending(display_) > 0) {
    XEvent event;
    XNextEvent(display_, &event);
    // The data of a generic event is fetched separately and freed after the handlers, so they must
    // not keep pointers into it.
    bool cookie = event.type == GenericEvent && XGetEventData(display_, &event.xcookie);
    for (auto& handler : handlers_) handler(event);
    if (cookie) XFreeEventData(display_, &event.xcookie);
  }
}

void X11Connection::markBroken() {
  if (!alive_) return;
  // Cleared before the callbacks run, so that a trap or property read they try fails at once.
  alive_ = false;
  base::logging::warning("the connection to the X display broke: capture, insertion, shortcuts and screenshots fail "
                         "from now on");
  for (auto& fn : broken_) fn();
}

int X11Connection::trapErrors(const std::function<void()>& fn) {
  if (!alive_) return BadImplementation;
  // Brings in the errors of earlier requests first, so that they are not blamed on fn; the second
  // XSync waits for fn's own.
  XSync(display_, False);
  return trapReplyErrors([&] {
    fn();
    XSync(display_, False);
  });
}

int X11Connection::trapReplyErrors(const std::function<void()>& fn) {
  if (!alive_) return BadImplementation;
  // Traps may nest: if the outer one holds 3 and fn causes 8, this returns 8 and puts 3 back.
  // Without an XSync, it catches only errors that arrive before fn returns, so fn's requests
  // should wait for their replies.
  int outer = std::exchange(trappedError, 0);
  fn();
  return std::exchange(trappedError, outer);
}

std::optional<std::vector<unsigned long>> X11Connection::cardinals(::Window window, std::string_view property,
                                                                   Atom type) {
  std::optional<WindowProperty> value = read(window, property, type);
  if (!value) return std::nullopt;
  // A property of another format gives an empty list, while one that could not be read gives
  // nullopt.
  return longsOf(*value);
}

std::optional<std::string> X11Connection::bytes(::Window window, std::string_view property, Atom type) {
  std::optional<WindowProperty> value = read(window, property, type);
  if (!value) return std::nullopt;
  return std::move(value->bytes);
}

std::optional<WindowProperty> X11Connection::read(::Window window, std::string_view property, Atom type) {
  if (!alive_) return std::nullopt;
  Atom actualType = None;
  int format = 0;
  unsigned long count = 0, after = 0;
  unsigned char* data = nullptr;
  int status = Success;
  int error = trapReplyErrors([&] {
    // The length counts 32-bit units, so one read takes at most 64 MiB.
    status = XGetWindowProperty(display_, window, atom(property), 0, 1 << 24, False, type, &actualType, &format,
                                &count, &after, &data);
  });
  std::optional<WindowProperty> value;
  // An actual type of None means that the window has no such property.
  if (error == 0 && status == Success && actualType != None && data != nullptr)
    value = windowProperty(actualType, format, data, count);
  // Xlib allocated the buffer and value holds a copy, so it is freed whether or not the read
  // succeeded.
  if (data != nullptr) XFree(data);
  return value;
}

}  // namespace linuxdesktop
