#pragma once
// The entries a refused selection adds to an insertion's failure detail.

#include "core/insertion/SelectionDiagnostics.h"
#include "native/protocol/Message.h"

namespace native {

Message selectionDetail(const core::SelectionDiagnostics& diagnostics);

}  // namespace native
