// File data: the content of a file resource, an XPage or a custom control
// as one composite value (a file header record, then one segment record per
// piece of at most 10,240 bytes), with "$FileSize"; and the event code and
// header formula that put a browser editor in place of a form's field.
//
// Every write replaces its item only after the new value is in; a failure
// leaves the note as it was.
#pragma once

#include <cstdint>

#include "foundation/base/status.h"
#include "platform/core/status.h"

namespace vorta {

class KeldoRTItem;

constexpr std::uint32_t kFileDataLimit = 64382;  // content bytes a file data value holds
constexpr std::uint32_t kFileDataPiece = 10240;

// Writes the disk file at `path` as the item's field (`fileType` the type
// text, such as "css"), the name read through the platform's file services.
// lib::kBadTarget when the file cannot be opened, the services' status when
// they refuse the name (outside the roots), lib::kNoMemory when it is over
// the limit, an I/O status when it yields less than its size. *openStatus
// (when given) gets the status of the read, the platform's reason.
Status StoreFileResourceData(KeldoRTItem* item, const char* fileType, const char* path,
                             Status* openStatus = nullptr);
// The same with `length` bytes of content from memory.
Status StoreFileResourceText(KeldoRTItem* item, const char* fileType, const char* content, std::uint32_t length);

// Writes "$HTMLCode" (the editor's load and submit events) and the
// "$HTMLHeadTag" formula for the field; null `toolbar` takes the default
// set. A field name the formula rule does not take, or a toolbar name with
// quotes, backslashes or line breaks, is refused with lib::kMissing and writes
// nothing. Otherwise the status of the formula write.
Status BuildWebEditorFormCode(KeldoRTItem* item, const char* editorName, const char* fieldName,
                              std::uint16_t fieldNameLength, const char* toolbar);

}  // namespace vorta
