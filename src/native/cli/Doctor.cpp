#include "native/cli/Doctor.h"

#include <cstdlib>
#include <string>

#include "base/log/Log.h"
#include "core/media/MecabDictionary.h"
#include "platform/linux/diagnostics/ReadinessProbe.h"
#include "platform/shared/session/GlibMainLoop.h"

namespace native {

int runDoctor(std::FILE* out) {
  // The report says it all; the log's lines would say it twice.
  if (std::getenv("VELIMAR_LOG") == nullptr) base::logging::setLevel(base::logging::Level::error);
  linuxdesktop::GlibMainLoop loop;
  linuxdesktop::ReadinessFacts facts = linuxdesktop::probeReadiness(loop);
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
