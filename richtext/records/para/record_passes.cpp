#include "richtext/records/para/record_passes.h"

#include <cstring>

#include "foundation/base/le_bytes.h"
#include "richtext/records/chain/record_chain.h"
#include "richtext/records/chain/signatures.h"

namespace vorta {
namespace {

constexpr std::uint16_t kDefaultSize = 100;

std::uint16_t BigEndian16(const std::uint8_t* p) { return static_cast<std::uint16_t>((p[0] << 8) | p[1]); }

bool IsStartOfFrame(std::uint8_t m) {
  return (m >= 0xC0 && m <= 0xC3) || (m >= 0xC5 && m <= 0xC7) || (m >= 0xC9 && m <= 0xCB) ||
         (m >= 0xCD && m <= 0xCF);
}

struct Size {
  std::uint16_t* width;
  std::uint16_t* height;
  bool haveWidth = false;
  bool haveHeight = false;
  void Width(std::uint16_t v) {
    if (v != 0 && !haveWidth) {
      *width = v;
      haveWidth = true;
    }
  }
  void Height(std::uint16_t v) {
    if (v != 0 && !haveHeight) {
      *height = v;
      haveHeight = true;
    }
  }
  bool Done() const { return haveWidth && haveHeight; }
};

// A JPEG start-of-frame in one segment's data.
void ScanJpeg(const std::uint8_t* data, std::size_t size, Size& s) {
  std::size_t pos = 2;
  while (pos + 10 < size) {
    while (pos + 1 < size && !(data[pos] == 0xFF && data[pos + 1] != 0xFF)) ++pos;
    const std::size_t m = pos + 1;
    if (m + 7 >= size) return;
    if (IsStartOfFrame(data[m])) {
      s.Height(BigEndian16(data + m + 4));
      s.Width(BigEndian16(data + m + 6));
      return;
    }
    const std::size_t next = m + 1 + BigEndian16(data + m + 1);
    if (next <= pos) return;
    pos = next;
  }
}

}  // namespace

bool IsHotspotBeginRecord(std::uint16_t sig) {
  return sig == SigHotspotBeginOld || sig == SigHotspotBegin || sig == SigHotspotBegin3 || sig == SigHotspotBegin2;
}
bool IsHotspotEndRecord(std::uint16_t sig) { return IsHotspotEndSignature(sig); }
bool IsHotspotRecord(std::uint16_t sig) { return IsHotspotBeginRecord(sig) || IsHotspotEndRecord(sig); }

Status GetGifDimensions(const std::uint8_t* data, std::size_t length, std::uint16_t* width,
                        std::uint16_t* height) {
  if (width == nullptr || height == nullptr) return lib::kMissing;
  if (*width == 0) *width = kDefaultSize;
  if (*height == 0) *height = kDefaultSize;
  if (data != nullptr && length >= 10 && std::memcmp(data, "GIF", 3) == 0) {
    *width = GetU16(data, 6);
    *height = GetU16(data, 8);
  }
  return 0;
}

Status GetGraphicDimensions(const RecordNode* node, std::uint16_t* width, std::uint16_t* height) {
  if (width == nullptr || height == nullptr) return lib::kMissing;
  if (*width == 0) *width = kDefaultSize;
  if (*height == 0) *height = kDefaultSize;
  Size s{width, height};
  bool typeKnown = false;
  for (; node != nullptr && !s.Done(); node = node->next) {
    const std::uint8_t* d = node->data;
    const std::uint32_t n = node->length;
    if (d == nullptr) continue;
    switch (node->signature) {
      case SigGraphic:
        if (n >= 28) {
          s.Width(GetU16(d, 24));
          s.Height(GetU16(d, 26));
        }
        break;
      case SigPicture:
        if (n >= 26 && GetU16(d, 24) != 0) {
          s.Width(GetU16(d, 8));
          s.Height(GetU16(d, 10));
        }
        break;
      case SigImageHeader:
        if (n >= 14) {
          s.Width(GetU16(d, 10));
          s.Height(GetU16(d, 12));
          typeKnown = true;
        }
        break;
      case SigImageSegment: {
        if (typeKnown || n < 12) break;
        std::size_t size = GetU16(d, 8);
        if (size > n - 12) size = n - 12;
        const std::uint8_t* image = d + 12;
        if (size >= 10 && std::memcmp(image, "GIF", 3) == 0) {
          s.Width(GetU16(image, 6));
          s.Height(GetU16(image, 8));
          typeKnown = true;
        } else if (size >= 2 && image[0] == 'B' && image[1] == 'M') {
          typeKnown = true;
        } else {
          ScanJpeg(image, size, s);
        }
        break;
      }
      default:
        break;
    }
  }
  return 0;
}

}  // namespace vorta
