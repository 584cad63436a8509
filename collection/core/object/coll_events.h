// The collection's events: ActOnResult, ActOnText, QueryLinkData and
// QueryExportNames, raised while it is exported. The answers of the last
// QueryLinkData or QueryExportNames stay in the collection's link type and
// event texts until the next one.
#pragma once

#include <cstdint>

#include "collection/core/object/coll.h"
#include "foundation/base/member_ids.h"

namespace vorta {

namespace coll_event {
using collection_member::kActOnResult;
using collection_member::kActOnText;
using collection_member::kQueryExportNames;
using collection_member::kQueryLinkData;
}  // namespace coll_event

// Hands text output to the text callback when one is set (untranslated),
// else to the script's ActOnText, translated in a buffer of its own.
Status RaiseCollectionActOnText(KeldoCollection* collection, const char* text, std::uint32_t length);
// Lets the script rewrite a link. Any text may be null. The answers go to
// the link type and event texts 1-5; without a handler they are the texts
// given, and a link below type 4 without a pop-up text gets the default.
Status RaiseCollectionQueryLinkData(KeldoCollection* collection, const char* hyperlinkText, std::uint16_t length,
                                    std::uint16_t linkType, const char* repIdOrUrl, const char* viewUnid,
                                    const char* noteUnid, const char* popupText, const char* serverHint,
                                    const char* extraText);
// Lets the script rename an exported file: event texts 1 and 2 get its
// pathname and URL.
Status RaiseCollectionQueryExportNames(KeldoCollection* collection, const char* exportType, const char* pathname,
                                       const char* url);
// Hands the script an item object that holds a result; nothing without one.
void RaiseCollectionActOnResult(KeldoCollection* collection, RSXBase* item);

// Sets (or clears, with null) the routine that receives output texts in
// place of ActOnText, with the value kept beside it.
KeldoCollection* SetCollectionTextCallback(KeldoCollection* collection, CollectionTextCallback callback,
                                           std::uintptr_t value = 0);

// The notes of the export run in progress, which markers in its rendered
// text may switch to.
void AddCollectionRunNote(KeldoCollection* collection, NoteHandle note);
// A note of the run that was closed: its handle may name another note next.
void RemoveCollectionRunNote(KeldoCollection* collection, NoteHandle note);
void ClearCollectionRunNotes(KeldoCollection* collection);

// Fills the hook slots of the layers below: the named text buffers'
// ActOnText, the renderer's link events and its marker handle check.
void InstallCollectionHooks();

}  // namespace vorta
