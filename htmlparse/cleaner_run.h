// The start of a cleaner run: each import begins one, so that no option,
// generated class name or count of one import reaches the next.
#pragma once

namespace vorta {

// Sets every run and parse object of cleaner_state.h to its start value:
// the options to their defaults (their texts freed), the class counter to
// 1, the totals, the failure flag, the error stream and the reporter's
// input name to none. The tables are kept, less what an earlier run
// declared in the tag dictionary.
void BeginCleanerRun();

}  // namespace vorta
