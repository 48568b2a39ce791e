/*
 * Recognises --doctor among the arguments and prints a readiness report to standard output, whose
 * findings also give the exit status: 0 when ready, 1 otherwise.
 */
#include "native/doctor/DoctorOption.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "core/logging/Log.h"
#include "platform/linux/base/GlibMainLoop.h"
#include "platform/linux/diagnostics/ReadinessProbe.h"

namespace native {

bool asksForDoctor(int argc, char** argv) {
  // The program's name at index 0 is skipped, and only a whole argument equal to the flag counts.
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--doctor") == 0) return true;
  }
  return false;
}

int runDoctor() {
  // The report says it all; the log's lines would say it twice.
  if (std::getenv("VELIMAR_LOG") == nullptr) core::logging::setLevel(core::logging::Level::error);
  linuxdesktop::GlibMainLoop loop;
  auto findings = linuxdesktop::assess(linuxdesktop::probeReadiness(loop));
  std::string text = "velimar-native " VELIMAR_VERSION " readiness\n" + linuxdesktop::report(findings);
  std::fwrite(text.data(), 1, text.size(), stdout);
  // Flushed here so that the report is out before the status is returned.
  std::fflush(stdout);
  return linuxdesktop::ready(findings) ? 0 : 1;
}

}  // namespace native
