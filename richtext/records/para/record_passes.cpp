#include "richtext/records/para/record_passes.h"

#include <cstring>

#include "foundation/base/le_bytes.h"
#include "richtext/records/chain/signatures.h"

namespace vorta {
namespace {

constexpr std::uint16_t kDefaultSize = 100;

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

}  // namespace vorta
