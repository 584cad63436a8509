// A process that loads the platform layer and does nothing else: the
// start-up cost the host's is measured against.
#include "platform/core/memory.h"

int main() {
  // One call, so that the layer is linked and loaded.
  void* volatile lock = vorta::MemLock(0);
  return lock != nullptr ? 1 : 0;
}
