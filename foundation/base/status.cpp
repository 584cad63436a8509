/*
 * Registers the library's status texts on the first call; the static's initialiser runs once, so
 * later calls do nothing.
 */
#include "foundation/base/status.h"

namespace vorta {

void RegisterLibraryStatusTexts() {
  static const bool registered = (RegisterStatusTexts(kLibraryStatusTexts), true);
  (void)registered;
}

}  // namespace vorta
