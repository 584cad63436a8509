#include "export/collection_hooks.h"

#include "foundation/base/status.h"
#include "platform/core/log.h"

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

constexpr CollectionExportHooks kDefaults{&NoNextEntry, &NoDatabaseSelected, &NoFirstEntry, &NoEntryNote,
                                          &NoCurrentDatabase};
CollectionExportHooks gHooks = kDefaults;

template <typename T>
void Take(T& slot, T given) {
  if (given != nullptr) slot = given;
}

}  // namespace

void InstallCollectionExportHooks(const CollectionExportHooks& hooks) {
  Take(gHooks.nextCollectionEntry, hooks.nextCollectionEntry);
  Take(gHooks.collectionSelectDatabase, hooks.collectionSelectDatabase);
  Take(gHooks.firstCollectionEntry, hooks.firstCollectionEntry);
  Take(gHooks.collectionEntryNote, hooks.collectionEntryNote);
  Take(gHooks.currentCollectionDatabase, hooks.currentCollectionDatabase);
}

void ResetCollectionExportHooks() { gHooks = kDefaults; }

const CollectionExportHooks& CurrentCollectionExportHooks() { return gHooks; }

}  // namespace vorta
