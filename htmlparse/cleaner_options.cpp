/*
 * Holds the one global set of cleaner options and resets it, freeing its four texts first because
 * the assignment would lose their pointers.
 */
#include "htmlparse/cleaner_options.h"

#include "htmlparse/cleaner_runtime.h"

namespace vorta {

CleanerOptions gCleanerOptions;

namespace {

void FreeText(char*& text) {
  CleanerFree(text);
  text = nullptr;
}

}  // namespace

void ResetCleanerOptions() {
  FreeText(gCleanerOptions.altText);
  FreeText(gCleanerOptions.errorFile);
  FreeText(gCleanerOptions.slideStyle);
  FreeText(gCleanerOptions.docTypeIdentifier);
  gCleanerOptions = CleanerOptions{};
}

}  // namespace vorta
