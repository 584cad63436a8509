// The navigation a collection export adds: tables of contents (one per
// category and a master table, or one flat table), built as rich text and
// exported like the documents, and the capsule markers around each
// document of the combined layout.
#pragma once

#include <cstdint>
#include <string>

#include "collection/docexport/coll_html_run.h"

namespace vorta {

class KeldoRTItem;

// Builds and exports the tables of contents the run asks for. False when
// the run must end (a note or item that cannot be made): the status word is
// then 546 and the error 20017.
bool ExportTablesOfContents(HtmlExportRun& run);

// The pass-through texts before and after document `number` of the
// combined layout.
std::string CapsuleOpening(const HtmlExportRun& run, std::uint32_t number, DbHandle db);
std::string CapsuleClosing(std::uint32_t number);

// A new item object of the collection's session, or null.
KeldoRTItem* NewRunItem(HtmlExportRun& run);
// Silences the item's messages, with the process-wide flag that mirrors it.
void SilenceItem(KeldoRTItem* item);
// Destroys the item and its default chunk.
void DestroyRunItem(KeldoRTItem* item);

// Ends the run after a failure to make a note or an item.
void FailRun(HtmlExportRun& run, const char* prefix, Status status);

}  // namespace vorta
