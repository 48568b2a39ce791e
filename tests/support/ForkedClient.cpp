/*
 * Forks a child around a callback, with a pipe on which the child reports that it is set up, and
 * builds the SelectionNotify answer for clients that own a selection.
 */
#include "support/ForkedClient.h"

#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

namespace testsupport {

ForkedClient::ForkedClient(const Serve& serve) {
  int pipeFds[2];
  if (pipe(pipeFds) != 0) return;
  pid_ = fork();
  if (pid_ == 0) {
    close(pipeFds[0]);
    prctl(PR_SET_PDEATHSIG, SIGKILL);
    serve(pipeFds[1]);
    _exit(0);
  }
  // With the parent's write end closed, a child that exits early ends the pipe: poll wakes, read
  // returns 0 and ready_ stays false without the full wait.
  close(pipeFds[1]);
  pollfd readable{pipeFds[0], POLLIN, 0};
  char byte = 0;
  ready_ = pid_ > 0 && poll(&readable, 1, 5000) == 1 && read(pipeFds[0], &byte, 1) == 1;
  close(pipeFds[0]);
}

ForkedClient::~ForkedClient() {
  if (pid_ <= 0) return;
  kill(pid_, SIGKILL);
  waitpid(pid_, nullptr, 0);
}

void notifyRequestor(Display* display, const XSelectionRequestEvent& request, bool served) {
  XEvent event{};
  event.xselection.type = SelectionNotify;
  event.xselection.requestor = request.requestor;
  event.xselection.selection = request.selection;
  event.xselection.target = request.target;
  event.xselection.property = served ? request.property : None;
  event.xselection.time = request.time;
  XSendEvent(display, request.requestor, False, NoEventMask, &event);
  XFlush(display);
}

}  // namespace testsupport
