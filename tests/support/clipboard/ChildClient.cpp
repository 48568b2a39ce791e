/*
 * Runs X clients in forked processes, so that they can serve or read a selection while the test's
 * own process is busy. An owner child runs its setup, reports ready with one byte, then polls its
 * connection: its RawClient answers what it can, and the callback gets the rest. A reader child
 * takes target names through one pipe and sends the owner's answers back through another. The
 * clients are built after the fork, so no X connection is shared with the parent.
 */
#include "support/clipboard/ChildClient.h"

#include <poll.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>

namespace clipboardtest {

namespace {

// The child has no main loop: it polls its own connection.
RawClient::Pump pollPump(RawClient*& client) {
  // The pointer is captured by reference because a RawClient needs its pump before it exists:
  // callers pass a null pointer and set it once the client is built. The pump must not run before
  // that.
  return [&client](const std::function<bool()>& done, double seconds) {
    auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    for (;;) {
      // Dispatching comes before both the check and the wait: handlers fill the state that done()
      // reads, and an event already in Xlib's queue would not make the socket readable.
      client->x11().dispatchPending();
      if (done()) return true;
      auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
      if (left.count() <= 0 || !client->x11().alive()) return false;
      pollfd readable{ConnectionNumber(client->x11().display()), POLLIN, 0};
      poll(&readable, 1, static_cast<int>(left.count()));
    }
  };
}

[[noreturn]] void runChild(int ready, const ChildClient::Setup& setup, const ChildClient::OnRequest& onRequest) {
  RawClient* self = nullptr;
  RawClient::Pump pump = pollPump(self);
  RawClient client(pump);
  self = &client;
  if (!setup(client) || write(ready, "r", 1) != 1) _exit(1);
  for (;;) {
    // Only requests the client did not answer itself are queued, so 60 seconds without one of
    // those end the child, even if it served others meanwhile.
    if (!pump([&] { return !client.requests.empty(); }, 60)) _exit(0);
    XSelectionRequestEvent request = client.requests.front();
    client.requests.pop_front();
    if (onRequest) onRequest(client, request);
  }
}

void save(RawClient& client, const XSelectionRequestEvent& request) {
  if (request.target != client.atom("SAVE_TARGETS")) return client.answer(request, false);
  auto listed = client.property(request.requestor, request.property, false);
  std::map<std::string, RawClient::Reply> saved;
  for (Atom target : listed ? atomsOf(listed->bytes) : std::vector<Atom>{}) {
    std::string name = client.name(target);
    if (auto data = client.convert(name)) saved[name] = *data;
  }
  // The order matters: the targets are fetched while the old owner still holds CLIPBOARD, and
  // offered before it is taken, so that the first request finds them. The answer comes last and
  // tells whether the takeover worked.
  client.offered = std::move(saved);
  client.answer(request, client.own("CLIPBOARD"));
}

}  // namespace

ChildClient::ChildClient(Setup setup, OnRequest onRequest)
    : child_([&](int ready) { runChild(ready, setup, onRequest); }) {}

ChildReader::ChildReader() {
  int commands[2], results[2];
  if (pipe(commands) != 0) return;
  if (pipe(results) != 0) {
    close(commands[0]);
    close(commands[1]);
    return;
  }
  pid_ = fork();
  if (pid_ == 0) {
    // If the child kept its copy of the write end, it would not see end of input when the parent
    // closes commands_.
    close(commands[1]);
    close(results[0]);
    prctl(PR_SET_PDEATHSIG, SIGKILL);
    RawClient* self = nullptr;
    RawClient::Pump pump = pollPump(self);
    RawClient client(pump);
    self = &client;
    // One target name per line; the answer goes back as its size and bytes (size -1: none).
    std::string line;
    char c = 0;
    while (::read(commands[0], &c, 1) == 1) {
      if (c != '\n') {
        line.push_back(c);
        continue;
      }
      auto reply = client.convert(line);
      // An empty property is no refusal: it goes back as size 0 with nothing after it, while a
      // five-byte text goes as a long holding 5, then the five bytes.
      long size = reply ? static_cast<long>(reply->bytes.size()) : -1;
      if (write(results[1], &size, sizeof size) != sizeof size) _exit(1);
      if (reply && !reply->bytes.empty() &&
          write(results[1], reply->bytes.data(), reply->bytes.size()) != static_cast<ssize_t>(reply->bytes.size())) {
        _exit(1);
      }
      line.clear();
    }
    _exit(0);
  }
  // A failed fork comes here too, with pid_ at -1: read() then returns nothing and the destructor
  // only closes the pipes.
  close(commands[0]);
  close(results[1]);
  commands_ = commands[1];
  results_ = results[0];
}

ChildReader::~ChildReader() {
  if (commands_ >= 0) close(commands_);
  if (results_ >= 0) close(results_);
  if (pid_ > 0) {
    // The child may be in the middle of a conversion, so it is killed rather than left to notice
    // the closed pipe; waitpid then reaps it.
    kill(pid_, SIGKILL);
    waitpid(pid_, nullptr, 0);
  }
}

std::optional<platform::Bytes> ChildReader::read(const std::string& target, const RawClient::Pump& pump) {
  std::string line = target + "\n";
  if (pid_ <= 0 || write(commands_, line.data(), line.size()) != static_cast<ssize_t>(line.size())) return std::nullopt;
  // Looks without waiting, so that the pump can go on serving the board the child is asking.
  auto answered = [&] {
    pollfd readable{results_, POLLIN, 0};
    return poll(&readable, 1, 0) == 1;
  };
  // Longer than the 3 seconds convert() waits in the child, so that a silent owner can still come
  // back as size -1.
  if (!pump(answered, 5)) return std::nullopt;
  long size = 0;
  if (::read(results_, &size, sizeof size) != sizeof size || size < 0) return std::nullopt;
  platform::Bytes bytes(static_cast<std::size_t>(size));
  std::size_t got = 0;
  while (got < bytes.size()) {
    ssize_t n = ::read(results_, bytes.data() + got, bytes.size() - got);
    if (n <= 0) return std::nullopt;
    got += static_cast<std::size_t>(n);
  }
  return bytes;
}

ChildClient childOwner(std::map<std::string, RawClient::Reply> offered, bool answering) {
  return ChildClient([offered = std::move(offered), answering](RawClient& client) {
    client.offered = offered;
    client.answering = answering;
    return client.own("CLIPBOARD");
  });
}

ChildClient tinyManager() {
  return ChildClient([](RawClient& client) { return client.own("CLIPBOARD_MANAGER"); }, save);
}

}  // namespace clipboardtest
