#include "htmlparse/cleaner_run.h"

#include "htmlparse/cleaner_options.h"
#include "htmlparse/cleaner_state.h"
#include "htmlparse/cleaner_tables.h"

namespace vorta {

void BeginCleanerRun() {
  ResetCleanerOptions();
  ForgetRunDeclarations();
  gClassCounter = 1;
  gParseState = CleanerParseState{};
}

}  // namespace vorta
