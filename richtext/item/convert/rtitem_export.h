// richtext/item/convert/:
// The item's content converted and copied: Copy and Create with the copies
// between notes, ConvertFromMime and ConvertFromHTML, the exports (HTML,
// EPUB, iCalendar, MIME, Export to a file), the JSON methods and
// RenderNote, each preparing its arguments for its back end.
//
// The item's export, note rendering and JSON method bodies, called by the
// item's dispatcher. Each prepares its arguments (defaults, option texts
// in the platform set) and hands them to its back end (export_backends.h),
// or for Export writes the item itself: as the file a file resource holds,
// through a conversion filter, or as a CD file.
#pragma once

#include <cstdint>

#include "platform/core/status.h"
#include "platform/runtime/rsx.h"

namespace vorta {

class KeldoRTItem;

void ConvertToHtmlMethod(KeldoRTItem* item, RsxMethodCall* call);   // 2135
void ExportToHtmlMethod(KeldoRTItem* item, RsxMethodCall* call);    // 2130
void ExportToEPubMethod(KeldoRTItem* item, RsxMethodCall* call);    // 2146
void ExportToIcsMethod(KeldoRTItem* item, RsxMethodCall* call);     // 2151
void ArchiveExportMethod(KeldoRTItem* item, RsxMethodCall* call);   // 2147, 2148
void SaveAsMimeMethod(KeldoRTItem* item, RsxMethodCall* call);      // 2123
void ConvertToMimeMethod(KeldoRTItem* item, RsxMethodCall* call);   // 2128
void ExportToMimeMethod(KeldoRTItem* item, RsxMethodCall* call);    // 2129

// Export (2112) and its status-returning form: 0, or the failing step's
// status. A target "$FileData" item is written as the file it holds.
void ExportMethod(KeldoRTItem* item, RsxMethodCall* call);
Status ExportItemToFile(KeldoRTItem* item, const char* path, const char* formatOverride);

void RenderNoteBackendMethod(KeldoRTItem* item, RsxMethodCall* call);  // 2150
void RenderNoteMethod(KeldoRTItem* item, RsxMethodCall* call);         // 2149

void UpdateWithJsonMethod(KeldoRTItem* item, RsxMethodCall* call);        // 2152
void GetJsonMethod(KeldoRTItem* item, RsxMethodCall* call);               // 2153
void JsonScriptMethod(KeldoRTItem* item, RsxMethodCall* call);            // 2154
void AppendFieldsWithJsonMethod(KeldoRTItem* item, RsxMethodCall* call);  // 2155

}  // namespace vorta
