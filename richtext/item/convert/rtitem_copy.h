// Copying the item's content into other items and creating the items an
// item connects to.
//
// The copy itself belongs to document export (ScanItemForOleObjects in
// item_hooks.h): every record of the field, and into another note the OLE
// objects and attachments the records name. A failed copy leaves its status
// in lastStatus and raises 20014.
#pragma once

#include <cstdint>

#include "platform/core/ids.h"
#include "platform/core/status.h"

namespace vorta {

class KeldoRTItem;
struct RsxMethodCall;

// Script methods. Copy and CopyBackend leave the item as it was; the
// Create methods connect it (Create and CreateBackend to rich text, the
// MIME ones to an emptied field unless it exists and no overwrite is asked,
// when they connect to it as it is).
void CopyMethod(KeldoRTItem* item, RsxMethodCall* call);
void CopyBackendMethod(KeldoRTItem* item, RsxMethodCall* call);
void CreateMethod(KeldoRTItem* item, RsxMethodCall* call);
void CreateBackendMethod(KeldoRTItem* item, RsxMethodCall* call);
void CreateMimeMethod(KeldoRTItem* item, RsxMethodCall* call);
// CreateMimeBackend is KeldoRTItem::CreateMimeBackend (rtitem_copy.cpp).

// Copies the source item's content into `fieldName` of the note; an
// existing item is replaced only with `replace`. lib::kMissing for a bad argument,
// lib::kInvalid when no target object can be made, else the copy's or save's status.
Status CopyItemToNote(KeldoRTItem* source, NoteHandle note, const char* fieldName, std::uint16_t replace);
// Replaces the item's field by the content of `fieldName` of another note.
// lib::kMissing for a bad argument, lib::kInvalid when the source cannot be connected.
Status CopyItemFromOtherNote(KeldoRTItem* item, NoteHandle note, const char* fieldName, std::uint32_t flag);

}  // namespace vorta
