/*
 * Runs an X client in a forked process, so that it can respond independently of the test's own
 * process. The child connects, runs the setup and writes one byte to a pipe; the constructor waits
 * for that byte and sets ready_ from it. The child then handles queued requests one at a time,
 * until the destructor kills it or 60 seconds pass without a request.
 */
#include "desktop/clipboard/ChildClient.h"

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
  // Capturing the pointer by reference lets the pump exist before the client it is passed to;
  // runChild sets the pointer before setup runs.
  return [&client](const std::function<bool()>& done, double seconds) {
    auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    for (;;) {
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
  prctl(PR_SET_PDEATHSIG, SIGKILL);
  RawClient* self = nullptr;
  RawClient::Pump pump = pollPump(self);
  RawClient client(pump);
  self = &client;
  // _exit skips the exit handlers and stream buffers inherited from the test process.
  if (!setup(client) || write(ready, "r", 1) != 1) _exit(1);
  for (;;) {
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
  // Everything is converted before own(), since later requests for CLIPBOARD would come to this
  // client itself.
  client.offered = std::move(saved);
  client.answer(request, client.own("CLIPBOARD"));
}

}  // namespace

ChildClient::ChildClient(Setup setup, OnRequest onRequest) {
  int pipeFds[2];
  if (pipe(pipeFds) != 0) return;
  pid_ = fork();
  if (pid_ == 0) {
    close(pipeFds[0]);
    runChild(pipeFds[1], setup, onRequest);
  }
  // With this write end closed, a child that dies early gives end of file: read returns 0 and
  // ready_ is false without the full five seconds' wait.
  close(pipeFds[1]);
  pollfd readable{pipeFds[0], POLLIN, 0};
  char byte = 0;
  ready_ = pid_ > 0 && poll(&readable, 1, 5000) == 1 && read(pipeFds[0], &byte, 1) == 1;
  close(pipeFds[0]);
}

ChildClient::~ChildClient() {
  // kill with 0 or -1 would signal many processes, not one child.
  if (pid_ <= 0) return;
  kill(pid_, SIGKILL);
  waitpid(pid_, nullptr, 0);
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
