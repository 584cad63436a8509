// htmlparse/run/:
// Setting up a cleaner run: the reader of configuration texts (a tag list
// it reads defines tags), the consistency rules between the options, and
// the start of a run, which sets every run object back so that nothing of
// one import reaches the next. The old module name vorta_htmlparse links
// every library of the parser.
//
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
