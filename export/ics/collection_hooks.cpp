/*
 * Keeps one process-wide table of collection functions for the calendar export, filled at first
 * with defaults that log a message and answer nothing. Installation replaces entries one by one,
 * and readers get a reference to the live table, so a later installation shows through a reference
 * already held.
 */
#include "export/ics/collection_hooks.h"

#include "foundation/base/status.h"
#include "platform/core/log.h"
#include "foundation/base/hook_slot.h"

namespace vorta {

namespace {

void Missing() { LogMessage(lib::kNotBuilt, "The collection walk of the calendar export is not available"); }

CollectionEntry* NoNextEntry(CollectionEntry*, int, int) {
  Missing();
  return nullptr;
}
int NoDatabaseSelected(KeldoCollection*, const ReplicaId&, int) {
  Missing();
  return 0;
}
CollectionEntry* NoFirstEntry(KeldoCollection*) {
  Missing();
  return nullptr;
}
bool NoEntryNote(const CollectionEntry*, ReplicaId*, Unid*) {
  Missing();
  return false;
}
DbHandle NoCurrentDatabase(const KeldoCollection*) {
  Missing();
  return 0;
}

// Filled by position: the order here must follow the field order of CollectionExportHooks.
constexpr CollectionExportHooks kDefaults{&NoNextEntry, &NoDatabaseSelected, &NoFirstEntry, &NoEntryNote,
                                          &NoCurrentDatabase};
// Starts as a copy of the defaults, so a call before installation reaches a logging function, not
// a null pointer.
CollectionExportHooks gHooks = kDefaults;

}  // namespace

void InstallCollectionExportHooks(const CollectionExportHooks& hooks) {
  TakeHook(gHooks.nextCollectionEntry, hooks.nextCollectionEntry);
  TakeHook(gHooks.collectionSelectDatabase, hooks.collectionSelectDatabase);
  TakeHook(gHooks.firstCollectionEntry, hooks.firstCollectionEntry);
  TakeHook(gHooks.collectionEntryNote, hooks.collectionEntryNote);
  TakeHook(gHooks.currentCollectionDatabase, hooks.currentCollectionDatabase);
}

const CollectionExportHooks& CurrentCollectionExportHooks() { return gHooks; }

}  // namespace vorta
