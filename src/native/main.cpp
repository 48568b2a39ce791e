// velimar-native: JSON commands on standard input, replies and events on
// standard output; with --mute-output, the output mute session instead; with
// --version, --help or --doctor, an answer and the exit (cli/).

#include <csignal>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <thread>

#include "base/log/Log.h"
#include "native/backend/DeferredDesktop.h"
#include "native/backend/DesktopBackend.h"
#include "native/cli/InformationFlags.h"
#include "native/mute/OutputMuteSession.h"
#include "native/protocol/LineReader.h"
#include "native/session/Session.h"
#include "platform/shared/session/GlibMainLoop.h"
#include "platform/shared/session/TerminationSignals.h"

namespace {

// Before every other initialiser of the program (the libraries linked into
// it have theirs): from the first instant a signal waits for main to take it.
__attribute__((constructor(101))) void takeEndingSignals() { linuxdesktop::TerminationSignals::install(); }

bool muteMode(int argc, char** argv) {
  for (int i = 0; i < argc; ++i) {
    if (std::strcmp(argv[i], "--mute-output") == 0) return true;
  }
  return false;
}

// The version, the mode and the kind of session; the backend is named once it is set up.
std::string startLine(bool mute, native::BackendKind backend) {
  std::string line = "velimar-native " VELIMAR_VERSION " started";
  if (mute) line += " to mute the output";
  return line + " on " + native::describe(backend);
}

}  // namespace

int main(int argc, char** argv) {
  // First: until the session takes them below, the ending signals end the
  // process at once with status 0 (there is nothing to give back yet).
  linuxdesktop::TerminationSignals signals;
  if (auto status = native::answerInformationFlag({argv, static_cast<std::size_t>(argc)}, stdout)) return *status;
  std::signal(SIGPIPE, SIG_IGN);  // a host that went away must not kill us mid-restore
  bool mute = muteMode(argc, argv);
  native::BackendKind backendKind = native::chooseBackend();
  base::logging::info(startLine(mute, backendKind));
  linuxdesktop::GlibMainLoop loop(&signals);
  // Set up on the first call that needs the desktop, not before the first reply.
  native::DesktopModuleLoader module;
  std::unique_ptr<native::DesktopBackend> backend;
  native::DeferredDesktop deferred(loop, [&]() {
    backend = std::make_unique<native::DesktopBackend>(loop, backendKind, module);
    return backend->desktop();
  });
  platform::Desktop desktop = deferred.desktop();
  native::StandardOutput output;

  if (mute) {
    native::runOutputMuteSession(desktop, output);
    return 0;
  }

  native::Session session(desktop, output);
  // No destructors run at the end: the reader thread may be in the middle of
  // a line, using what they would destroy.
  auto terminate = [&session, &output] {
    session.terminate();
    output.end();
    std::_Exit(0);
  };
  // A host that stopped reading must not hold the end back.
  signals.onSignal([&output] { output.ending(); });
  loop.onTerminationSignal(terminate);
  native::LineReader reader(output, loop, [&session](const native::Command& command) { session.handle(command); },
                            terminate);
  std::thread([&reader] { reader.run(0); }).detach();
  loop.run();
  return 0;
}
