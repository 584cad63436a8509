// richtext/engine/pictures/:
// Pictures, graphics and attachments: picture records, sizes, formats,
// identity, storage and digests, conversion, the graphic and structure
// repair, attachment properties and icons, package images.
//
// The fields of picture, image and attachment records that the picture
// cases read, and the scans over the records that follow a picture: the
// image resource behind a header without segments, the image type, and the
// name of an attachment hotspot.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "richtext/engine/builders/build_hotspot.h"  // kHotspotSubform
#include "richtext/engine/records/record_kinds.h"
#include "richtext/engine/records/record_layout.h"
#include "richtext/engine/walk/op_state.h"

namespace vorta {

// Picture record (153), memory form.
constexpr std::uint32_t kPictureWidth = 8;
constexpr std::uint32_t kPictureHeight = 10;
constexpr std::uint32_t kPictureResize = 24;
constexpr std::uint32_t kPictureVersion = 26;
constexpr std::uint32_t kPictureFlags = 27;
constexpr std::uint32_t kPictureFixed = 28;
constexpr std::uint8_t kPicturePixels = 0x01;
constexpr std::uint8_t kPictureSizedVersion = 2;
// Native bitmap header (149).
constexpr std::uint32_t kBitmapWidth = 24;
constexpr std::uint32_t kBitmapHeight = 26;
constexpr std::uint32_t kBitmapFixed = 28;
// Image header (125).
constexpr std::uint32_t kImageType = 8;
constexpr std::uint32_t kImageWidth = 10;
constexpr std::uint32_t kImageHeight = 12;
constexpr std::uint32_t kImageDataSize = 16;
constexpr std::uint32_t kImageSegments = 20;
constexpr std::uint32_t kImageHeaderFixed = 24;
constexpr std::uint16_t kImageGif = 1;
constexpr std::uint16_t kImageJpeg = 2;
constexpr std::uint16_t kImagePng = 3;
// Image header extension (82), byte form: byte count at 4, segments at 8.
constexpr std::uint32_t kExtensionDataSize = 4;
constexpr std::uint32_t kExtensionSegments = 8;
constexpr std::uint32_t kExtensionFixed = 12;
// Image segment (124): data size at 8, data from 12.
constexpr std::uint32_t kSegmentDataSize = 8;
constexpr std::uint32_t kSegmentData = 12;
// Bitmap segment (150): data size at 18.
constexpr std::uint32_t kBitmapSegmentDataSize = 18;
// Storage link (0xFFC4): kind at 4, name length at 10, name from 24.
constexpr std::uint32_t kStorageLinkKind = 4;
constexpr std::uint32_t kStorageLinkNameLength = 10;
constexpr std::uint32_t kStorageLinkName = 24;
constexpr std::uint16_t kStorageLinkAttachment = 1;
constexpr std::uint16_t kStorageLinkUrl = 4;
// Hotspot begin kinds (its fields: record_layout.h).
constexpr std::uint16_t kHotspotFile = 4;
constexpr std::uint16_t kHotspotFile2 = 10;
constexpr std::uint32_t kHotspotDataFormula = 0x10;

// Little-endian reads that answer 0 past the record's end.
std::uint16_t WordAt(const std::uint8_t* record, std::uint32_t length, std::uint32_t at);
std::uint32_t LongAt(const std::uint8_t* record, std::uint32_t length, std::uint32_t at);

// The four signatures that carry a resource reference.
constexpr bool IsPictureResourceRef(std::uint16_t sig) {
  return sig == SigLinkAction || sig == SigResourceRef3 || sig == SigResourceRef4 || sig == SigResourceRef1;
}
constexpr bool IsImageDataRecord(std::uint16_t sig) {
  return sig == SigImageSegment || sig == SigBitmapSegment || sig == SigImageHeaderExtension;
}

// A resource reference of a named image resource.
bool IsImageResourceRef(const RecordNode* node);
bool ResourceRefIsFormula(const RecordNode* node);
// The name of a named-element reference (after the two hints, the replica
// and, with flag 0x1000, 16 more bytes), cut to the record.
std::string_view ResourceRefName(const RecordNode* node);

// What ends a scan for the reference behind an image header.
enum ResourceScanStop : unsigned {
  kStopAtTextRun = 1,
  kStopAtHotspotEnd = 2,
  kStopAtStorageLink = 4,
};
// From the node after `from`, the first that is a resource reference or
// one of the `stops`; null when the chain ends first.
const RecordNode* ScanForResource(const RecordNode* from, unsigned stops);
// The image resource reference `ScanForResource` finds, or null.
const RecordNode* ImageResourceAfter(const RecordNode* from, unsigned stops);

// The image type of a header: 2 JPEG, 1 GIF, 3 when an extension record
// follows, else GIF.
std::uint16_t ImageTypeOf(const std::uint8_t* header, std::uint32_t length, const RecordNode* next);

// A header (125) node with a segment count of 0.
bool IsSegmentlessHeader(const RecordNode* node);

// Width and height of the image whose data starts in a segment record; 100
// for what the data does not give.
void SegmentImageSize(const std::uint8_t* record, std::uint32_t length, std::uint16_t* width,
                      std::uint16_t* height);

// An attachment hotspot (type 4 or 10 with data) and the attachment name in
// its data (up to the first NUL, cut to the record).
bool IsAttachmentHotspot(const std::uint8_t* record, std::uint16_t signature, std::uint32_t length);
std::string_view HotspotDataText(const std::uint8_t* record, std::uint32_t length);
// The file's name as attached, after the attachment name's NUL; empty when
// the data holds none.
std::string_view HotspotAttachedName(const std::uint8_t* record, std::uint32_t length);

// Copies a text into a result channel of kResultTextSize bytes, cut to fit.
void SetResultBytes(char* channel, std::string_view text);

// A GIF as the base image of a further drawing: "CUSTOM," and its base64
// form in the session's conversion buffer (its length word the base64
// part's). Null, with the buffer emptied, when there is none or it does not
// fit.
const char* GifAsBaseImage(KeldoSession* session, const std::uint8_t* gif, std::uint32_t size);

// The node after the run's current record, or null.
const RecordNode* NextNode(const OperationState* state);

}  // namespace vorta
