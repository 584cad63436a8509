// The attachment builder: a file attached to the note as "$FILE" and the
// file hotspot that shows it (AppendFileAttachment, InsertFileAttachment,
// attachment links of the matching operations).
//
// BuildAttachmentHotspot attaches the file under the attachment name
// (unless AlreadyAttached=Yes), then writes the hotspot group: the file
// hotspot record with the two names (signed unless Sign= is other than
// Yes; the names grant no trust), the picture (UseGraphic= converted by an
// import filter; else the display name drawn under its file icon by the
// icon annotator, FileIcon=, IconFont=, IconPtSize=; the built-in icon and
// " - name" when drawing fails), UseText=, and the file hotspot end. A
// display name of null is the path after its last backslash.
//
// 0; the attach call's status ("Failed to attach '%s'" is logged, nothing
// written); lib::kRefused for names their record cannot hold; or the first
// failing status, after which the file this call attached is removed again.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

#include "platform/core/status.h"

namespace vorta {

struct OperationState;

Status BuildAttachmentHotspot(const char* path, const char* attachmentName, const char* displayName,
                              std::uint32_t captionFlag, const char* options, OperationState* state);

// A GIF as picture records: picture (153), image header (125, GIF) and
// image segments (124) of at most 10,240 bytes.
Status AppendGifRecords(OperationState* state, const std::uint8_t* gif, std::uint32_t length, std::uint16_t width,
                        std::uint16_t height);

// The value of an option, or empty when it is absent.
std::string OptionString(const char* options, const char* key);

// The icon an attachment's picture is drawn from: the image resource that
// "FileIcon=" names, else "custom/fileicon/<extension>.gif" for a display
// name with a "."; as "CUSTOM," and base64 (tracked, the caller frees it),
// or null when there is none.
char* FileIconSource(OperationState* state, const char* display, const char* options);

// The built-in file icon (a 180-byte GIF of 23 x 32 pixels).
constexpr std::size_t kFallbackIconSize = 180;
std::span<const std::uint8_t> FallbackFileIcon();

}  // namespace vorta
