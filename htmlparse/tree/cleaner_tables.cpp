#include "htmlparse/tree/cleaner_tables.h"

#include "htmlparse/runtime/cleaner_options.h"
#include "htmlparse/runtime/cleaner_state.h"
#include "htmlparse/streams/entities.h"
#include "htmlparse/tree/attribute_dictionary.h"
#include "htmlparse/tree/tag_dictionary.h"

namespace vorta {

CleanerTableLife gTableLife;

namespace {

void FreeTables() {
  FreeTags();
  FreeAttributeTable();
  FreeEntities();
  FreeConfig();
  gTableLife.built = false;
  gTableLife.deinitPending = false;
  gTableLife.forgetPending = false;
}

// The tables and the last run's option texts end with the library:
// unloading it leaves nothing of them behind in a host that goes on.
struct EndWithLibrary {
  EndWithLibrary() = default;
  EndWithLibrary(const EndWithLibrary&) = delete;
  EndWithLibrary& operator=(const EndWithLibrary&) = delete;
  ~EndWithLibrary() {
    ResetCleanerOptions();
    if (gTableLife.built) FreeTables();
  }
};
const EndWithLibrary gEndWithLibrary;

}  // namespace

void InitCleaner(int full) {
  if (full != 0) {
    gTableLife.deinitPending = false;
    if (gTableLife.built) return;
    InitConfig();
    BuildAttributeTable();
    InitTags();
    InitEntities();
    gTableLife.built = true;
    return;
  }
  gParseState.totals = {};
  CleanerOptions& o = gCleanerOptions;
  o.onlyErrors = 0;
  o.writeBack = 0;
  o.clean = 0;
  o.upperCaseTags = 0;
  o.hideEndTags = 0;
  o.outputXml = 0;
  o.inputXml = 0;
  o.errorFile = nullptr;  // forgotten, not freed: shut-down frees it
  gParseState.errorStream = nullptr;
  gParseState.failed = false;
}

void DeInitCleaner() {
  if (!gTableLife.built) return;
  // Trees of a living lexer still point at the definitions.
  if (gTableLife.lexers > 0) {
    gTableLife.deinitPending = true;
    return;
  }
  FreeTables();
}

void CleanerRetainTables() { ++gTableLife.lexers; }

void CleanerReleaseTables() {
  if (gTableLife.lexers > 0) --gTableLife.lexers;
  if (gTableLife.lexers != 0) return;
  if (gTableLife.forgetPending) ForgetRunDeclarations();
  if (gTableLife.deinitPending) FreeTables();
}

void ForgetRunDeclarations() {
  // Trees of a living lexer still point at the declared tags.
  gTableLife.forgetPending = gTableLife.lexers > 0;
  if (!gTableLife.forgetPending) ForgetDeclaredTags();
}

}  // namespace vorta
