// Built only into the test variant of the module, together with the shared allocation
// counter: a module is an image of its own, so a counter in the test program would not see
// its allocations. Exports how many allocations the module has made.
#include "platform/vst3sdk/ModuleEntryPoints.h"
#include "testing/AllocationCounter.h"

VST_MODULE_EXPORT long long VelmoraAllocationCount() {
  return AllocationCount();
}
