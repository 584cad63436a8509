/*
 * Puts the process-wide options, tag declarations, counters and parse state back to their start
 * values; options read before the call are lost.
 */
#include "htmlparse/run/cleaner_run.h"

#include "htmlparse/runtime/cleaner_options.h"
#include "htmlparse/runtime/cleaner_state.h"
#include "htmlparse/tree/cleaner_tables.h"
#include "htmlparse/tree/tag_dictionary.h"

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
