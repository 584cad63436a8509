// Record fields and scans shared by the picture and attachment cases.
#include "richtext/engine/pictures/picture_records.h"

#include <cstring>

#include "files/codecs/base64.h"
#include "foundation/base/le_bytes.h"
#include "foundation/base/session_channels.h"
#include "platform/graphic/image_header.h"

namespace vorta {

namespace {

constexpr std::uint32_t kRefFlags = 4;
constexpr std::uint32_t kRefType = 8;
constexpr std::uint32_t kRefClass = 10;
constexpr std::uint32_t kRefNameLength = 12;
constexpr std::uint32_t kRefServerLength = 14;
constexpr std::uint32_t kRefFileLength = 16;
constexpr std::uint32_t kRefReplica = 8;
constexpr std::uint32_t kRefExtraFlag = 0x1000;
constexpr std::uint32_t kRefExtraBytes = 16;
constexpr std::uint16_t kDefaultImageSide = 100;

}  // namespace

std::uint16_t WordAt(const std::uint8_t* record, std::uint32_t length, std::uint32_t at) {
  return record != nullptr && at + 2 <= length ? GetU16(record, at) : 0;
}
std::uint32_t LongAt(const std::uint8_t* record, std::uint32_t length, std::uint32_t at) {
  return record != nullptr && at + 4 <= length ? GetU32(record, at) : 0;
}

bool IsImageResourceRef(const RecordNode* node) {
  if (node == nullptr || !IsPictureResourceRef(node->signature) || node->length < kResourceReferenceFixed) return false;
  return GetU16(node->data, kRefType) == kResourceTypeNamedElement && GetU16(node->data, kRefClass) == kResourceClassImage;
}

bool ResourceRefIsFormula(const RecordNode* node) {
  return node != nullptr && (LongAt(node->data, node->length, kRefFlags) & kResourceFlagFormula) != 0;
}

std::string_view ResourceRefName(const RecordNode* node) {
  if (node == nullptr || node->length < kResourceReferenceFixed) return {};
  const std::uint8_t* d = node->data;
  std::uint32_t at = kResourceReferenceFixed + GetU16(d, kRefServerLength) + GetU16(d, kRefFileLength);
  if (GetU16(d, kRefType) == kResourceTypeNamedElement) at += kRefReplica;
  if ((GetU32(d, kRefFlags) & kRefExtraFlag) != 0) at += kRefExtraBytes;
  if (at >= node->length) return {};
  std::uint32_t n = GetU16(d, kRefNameLength);
  if (n > node->length - at) n = node->length - at;
  return {reinterpret_cast<const char*>(d + at), n};
}

const RecordNode* ScanForResource(const RecordNode* from, unsigned stops) {
  for (const RecordNode* n = from != nullptr ? from->next : nullptr; n != nullptr; n = n->next) {
    const std::uint16_t s = n->signature;
    if (IsPictureResourceRef(s)) return n;
    if ((stops & kStopAtTextRun) != 0 && s == SigTextRun) return n;
    if ((stops & kStopAtHotspotEnd) != 0 && s == SigHotspotEnd2) return n;
    if ((stops & kStopAtStorageLink) != 0 && s == SigStorageLink) return n;
  }
  return nullptr;
}

const RecordNode* ImageResourceAfter(const RecordNode* from, unsigned stops) {
  const RecordNode* found = ScanForResource(from, stops);
  return IsImageResourceRef(found) ? found : nullptr;
}

std::uint16_t ImageTypeOf(const std::uint8_t* header, std::uint32_t length, const RecordNode* next) {
  const std::uint16_t type = WordAt(header, length, kImageType);
  if (type == kImageJpeg || type == kImageGif) return type;
  if (next != nullptr && next->signature == SigImageHeaderExtension) return kImagePng;
  return kImageGif;
}

bool IsSegmentlessHeader(const RecordNode* node) {
  return node != nullptr && node->signature == SigImageHeader && node->length >= kImageHeaderFixed &&
         GetU32(node->data, kImageSegments) == 0;
}

void SegmentImageSize(const std::uint8_t* record, std::uint32_t length, std::uint16_t* width,
                      std::uint16_t* height) {
  *width = kDefaultImageSide;
  *height = kDefaultImageSide;
  if (length <= kSegmentData) return;
  std::uint32_t size = WordAt(record, length, kSegmentDataSize);
  if (size > length - kSegmentData) size = length - kSegmentData;
  ImageKind kind{};
  std::uint16_t w = 0;
  std::uint16_t h = 0;
  if (ImageSizeFromBytes({record + kSegmentData, size}, &kind, &w, &h) != 0) return;
  if (w != 0) *width = w;
  if (h != 0) *height = h;
}

bool IsAttachmentHotspot(const std::uint8_t* record, std::uint16_t signature, std::uint32_t length) {
  if ((signature != SigHotspotBegin && signature != SigHotspotBeginOld) || length < kHotspotData) return false;
  const std::uint16_t type = GetU16(record, kHotspotType);
  return (type == kHotspotFile || type == kHotspotFile2) && GetU16(record, kHotspotDataLength) > 0;
}

std::string_view HotspotDataText(const std::uint8_t* record, std::uint32_t length) {
  if (length <= kHotspotData) return {};
  std::uint32_t n = GetU16(record, kHotspotDataLength);
  if (n > length - kHotspotData) n = length - kHotspotData;
  const char* data = reinterpret_cast<const char*>(record + kHotspotData);
  const void* nul = std::memchr(data, 0, n);
  return {data, nul != nullptr ? static_cast<std::size_t>(static_cast<const char*>(nul) - data) : n};
}

std::string_view HotspotAttachedName(const std::uint8_t* record, std::uint32_t length) {
  const std::string_view first = HotspotDataText(record, length);
  if (length <= kHotspotData) return {};
  std::uint32_t n = GetU16(record, kHotspotDataLength);
  if (n > length - kHotspotData) n = length - kHotspotData;
  if (first.size() + 1 >= n) return {};
  const char* data = reinterpret_cast<const char*>(record + kHotspotData) + first.size() + 1;
  const std::size_t room = n - first.size() - 1;
  const void* nul = std::memchr(data, 0, room);
  return {data, nul != nullptr ? static_cast<std::size_t>(static_cast<const char*>(nul) - data) : room};
}

void SetResultBytes(char* channel, std::string_view text) {
  const std::size_t n = text.size() < kResultTextSize ? text.size() : kResultTextSize - 1;
  std::memcpy(channel, text.data(), n);
  channel[n] = '\0';
}

const char* GifAsBaseImage(KeldoSession* session, const std::uint8_t* gif, std::uint32_t size) {
  constexpr char kPrefix[] = "CUSTOM,";
  constexpr std::uint32_t kPrefixLength = sizeof kPrefix - 1;
  char* base = session->ConvertText;
  const std::uint32_t encoded =
      size != 0 ? Base64Encode(base + kPrefixLength, kConvertTextSize - kPrefixLength, gif, size, nullptr, 0, 0) : 0;
  if (encoded == 0) {
    ClearConversionBytes(session);
    return nullptr;
  }
  std::memcpy(base, kPrefix, kPrefixLength);
  session->resultLength = static_cast<std::uint16_t>(encoded);
  return base;
}

const RecordNode* NextNode(const OperationState* state) {
  return state->current != nullptr ? state->current->next : nullptr;
}

}  // namespace vorta
