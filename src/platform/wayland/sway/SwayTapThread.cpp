#include "platform/wayland/sway/SwayTapThread.h"

#include <chrono>
#include <future>

namespace waylanddesktop::sway {

namespace {

// A binding is one request to sway, answered in a millisecond; a frozen sway
// costs each request a second, and the caller no more than this.
constexpr auto kCallBound = std::chrono::seconds(2);

}  // namespace

SwayTapThread::SwayTapThread(std::string socket, platform::KeyTap::Listener listener)
    : socket_(std::move(socket)), listener_(std::move(listener)) {
  std::promise<void> started;
  thread_ = std::thread([this, &started] {
    g_main_context_push_thread_default(loop_.context());
    opened_ = connect();
    enabled_ = opened_.load();
    started.set_value();
    loop_.run();
    shortcuts_.reset();
    g_main_context_pop_thread_default(loop_.context());
  });
  started.get_future().wait();
}

SwayTapThread::~SwayTapThread() {
  loop_.post([this] { loop_.quit(); });
  thread_.join();
}

bool SwayTapThread::run(std::function<bool()> fn) {
  if (std::this_thread::get_id() == thread_.get_id()) {
    loop_.post([fn = std::move(fn)] { fn(); });
    return true;
  }
  auto done = std::make_shared<std::promise<bool>>();
  std::future<bool> result = done->get_future();
  loop_.post([fn = std::move(fn), done] { done->set_value(fn()); });
  return result.wait_for(kCallBound) == std::future_status::ready && result.get();
}

bool SwayTapThread::connect() {
  shortcuts_ = SwayShortcuts::connect(socket_, loop_.context());
  if (!shortcuts_) return false;
  shortcuts_->onLost([this] { lose(); });
  return true;
}

void SwayTapThread::enable() {
  run([this] {
    if (enabled_) return true;
    // What was held when the connection broke is never released: the
    // listener starts over.
    held_.clear();
    shortcuts_.reset();
    if (!connect()) return false;
    enabled_ = true;
    bind();
    return enabled_.load();
  });
}

bool SwayTapThread::listenFor(const platform::Listening& listening) {
  ChordBindings wanted = bindingsFor(listening);
  bool complete = wanted.complete;
  bool bound = run([this, wanted = std::move(wanted)]() mutable {
    wanted_ = std::move(wanted);
    return !enabled_ || bind();
  });
  return complete && bound;
}

// Disabled, the tap binds what was wanted when it is enabled again.
bool SwayTapThread::bind() {
  if (!enabled_) return false;
  std::vector<Chord> chords;
  for (const ChordBinding& binding : wanted_.bindings) chords.push_back(binding.chord);
  bool bound = shortcuts_->bind(chords, [this](std::size_t binding, bool pressed) { heard(binding, pressed); });
  if (!shortcuts_->alive()) lose();
  return bound && enabled_;
}

void SwayTapThread::heard(std::size_t binding, bool pressed) {
  if (!enabled_ || binding >= wanted_.bindings.size()) return;
  // sway has kept the chord's key from the applications already: the
  // listener's answer changes nothing.
  for (const keys::KeyEvent& event : pressed ? held_.pressed(wanted_.bindings[binding].keys) : held_.released()) {
    listener_.key(event);
  }
}

void SwayTapThread::lose() {
  if (enabled_.exchange(false)) listener_.lost(platform::KeyTap::Loss::timedOut);
}

}  // namespace waylanddesktop::sway
