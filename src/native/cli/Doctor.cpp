/*
 * Gathers facts about the desktop and the Japanese dictionary, has them assessed, and writes the
 * findings as one text. The desktop facts come from the loaded desktop module, or from the
 * environment when it cannot be loaded, so a report is written either way. The findings that make
 * the text also decide the exit status.
 */
#include "native/cli/Doctor.h"

#include <cstdlib>
#include <string>

#include "base/log/Log.h"
#include "core/media/MecabDictionary.h"
#include "native/backend/DesktopBackend.h"
#include "native/backend/DesktopModuleLoader.h"
#include "platform/shared/session/GlibMainLoop.h"
#include "platform/shared/session/SessionType.h"

namespace native {

int runDoctor(std::FILE* out) {
  // The report says it all; the log's lines would say it twice.
  if (std::getenv("VELIMAR_LOG") == nullptr) base::logging::setLevel(base::logging::Level::error);
  linuxdesktop::GlibMainLoop loop;
  BackendKind backend = chooseBackend();
  DesktopModuleLoader module;
  linuxdesktop::ReadinessFacts facts;
  if (DesktopModule* desktops = module.module()) {
    facts = desktops->probe(loop, backend == BackendKind::wayland);
  } else {
    // With no module there is no probe: only the session type and the reason the module is absent
    // are filled in, and the other desktop facts keep their defaults.
    facts.session = linuxdesktop::sessionType(linuxdesktop::processEnvironment());
    facts.desktopModuleProblem = module.problem();
  }
  core::MecabDictionary::Lookup dictionary = core::MecabDictionary::find();
  facts.dictionary = dictionary.folder.has_value();
  if (dictionary.folder) {
    facts.dictionarySummary = *dictionary.folder;
  } else {
    facts.dictionarySummary = "none could be loaded (tried: ";
    for (std::size_t i = 0; i < dictionary.rejected.size(); ++i) {
      // The separator goes before each entry but the first: rejected folders a and b give "(tried:
      // a; b)".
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
