/*
 * Starts a run by putting the options, the run's tag declarations and the global counters and
 * parse state back to their initial values.
 */
#include "htmlparse/cleaner_run.h"

#include "htmlparse/cleaner_options.h"
#include "htmlparse/cleaner_state.h"
#include "htmlparse/cleaner_tables.h"
#include "htmlparse/tag_dictionary.h"

namespace vorta {

void BeginCleanerRun() {
  ResetCleanerOptions();
  ForgetRunDeclarations();
  TakeUnknownTags(false);
  gClassCounter = 1;
  gBadOptionValues = 0;
  gParseState = CleanerParseState{};
}

}  // namespace vorta
