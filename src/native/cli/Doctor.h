#pragma once
// --doctor: instead of serving the host, print a readiness report of this
// desktop for the person setting the program up, and exit with status 0 when
// the main job can be done there, 1 when something it needs is missing.

#include <cstdio>

namespace native {

int runDoctor(std::FILE* out);

}  // namespace native
