// The installed entries of the subsystems above the item class.
#include "richtext/item/item_hooks.h"

#include "foundation/base/status.h"
#include "richtext/item/pending.h"

namespace vorta {

namespace {

// Until the chunk class installs its HTML run.
Status ChunkHtmlMissing(KeldoRTChunk*, const char*, std::uint32_t) { return lib::kNotBuilt; }

constexpr ItemHooks kDefaults = {
    &GetNoteFormName,        &ListRichTextFieldNames,  &ScanItemForOleObjects,
    &CreateMimeFromMailFile, &ImportXPageDependencies, &ChunkHtmlMissing,
    &AppendHtmlAtChunk,      &LinkMatchingPending,
};

ItemHooks gHooks = kDefaults;

template <typename Fn>
void Take(Fn& slot, Fn given) {
  if (given != nullptr) slot = given;
}

}  // namespace

void InstallItemHooks(const ItemHooks& hooks) {
  Take(gHooks.getNoteFormName, hooks.getNoteFormName);
  Take(gHooks.listRichTextFieldNames, hooks.listRichTextFieldNames);
  Take(gHooks.scanItemForOleObjects, hooks.scanItemForOleObjects);
  Take(gHooks.createMimeFromMailFile, hooks.createMimeFromMailFile);
  Take(gHooks.importXPageDependencies, hooks.importXPageDependencies);
  Take(gHooks.generateChunkHTMLBuffer, hooks.generateChunkHTMLBuffer);
  Take(gHooks.appendHtmlAtChunk, hooks.appendHtmlAtChunk);
  Take(gHooks.linkMatching, hooks.linkMatching);
}

void ResetItemHooks() { gHooks = kDefaults; }

const ItemHooks& CurrentItemHooks() { return gHooks; }

}  // namespace vorta
