#include "native/cli/Doctor.h"

#include <cstdlib>
#include <string>

#include "base/log/Log.h"
#include "core/media/MecabDictionary.h"
#include "native/backend/DesktopBackend.h"
#include "platform/linux/diagnostics/ReadinessProbe.h"
#include "platform/shared/session/GlibMainLoop.h"
#include "platform/wayland/session/WaylandSession.h"
#include "platform/wayland/sway/SwayIpc.h"

namespace native {

namespace {

// What the compositor offers the Wayland backend, when that backend would serve the session.
std::optional<linuxdesktop::WaylandReadiness> waylandReadiness(const BackendChoice& choice) {
  if (choice.kind != BackendKind::wayland) return std::nullopt;
  using waylanddesktop::Protocol;
  const waylanddesktop::WaylandSession& session = *choice.wayland;
  linuxdesktop::WaylandReadiness found;
  found.compositor = waylanddesktop::nameOf(session.family());
  found.virtualKeyboard = session.offers(Protocol::virtualKeyboard);
  found.dataControl = session.offers(Protocol::dataControl);
  found.screencopy = session.offers(Protocol::screencopy);
  if (session.swaySocket()) {
    auto ipc = waylanddesktop::sway::SwayIpc::connect(*session.swaySocket());
    found.swayIpc = ipc && ipc->request(waylanddesktop::sway::Request::getVersion).has_value();
  }
  return found;
}

}  // namespace

int runDoctor(std::FILE* out) {
  // The report says it all; the log's lines would say it twice.
  if (std::getenv("VELIMAR_LOG") == nullptr) base::logging::setLevel(base::logging::Level::error);
  linuxdesktop::GlibMainLoop loop;
  BackendChoice choice = chooseBackend();
  linuxdesktop::ReadinessFacts facts = linuxdesktop::probeReadiness(loop);
  facts.wayland = waylandReadiness(choice);
  core::MecabDictionary::Lookup dictionary = core::MecabDictionary::find();
  facts.dictionary = dictionary.folder.has_value();
  if (dictionary.folder) {
    facts.dictionarySummary = *dictionary.folder;
  } else {
    facts.dictionarySummary = "none could be loaded (tried: ";
    for (std::size_t i = 0; i < dictionary.rejected.size(); ++i) {
      facts.dictionarySummary += (i ? "; " : "") + dictionary.rejected[i];
    }
    facts.dictionarySummary += ")";
  }
  auto findings = linuxdesktop::assess(facts);
  std::string text = "velimar-native " VELIMAR_VERSION " readiness\n" + linuxdesktop::report(findings);
  std::fwrite(text.data(), 1, text.size(), out);
  std::fflush(out);
  return linuxdesktop::ready(findings) ? 0 : 1;
}

}  // namespace native
