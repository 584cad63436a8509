/*
 * Collects native bitmap records under a handle and turns them into a GIF. GraphicAddRecord checks
 * each record's frame; a header record creates a Conversion in the shared table, and colour table
 * and segments are then added to it in either order. GraphicProduce requires a complete image,
 * encodes it and passes the bytes to the callback. The conversion stays in the table until
 * GraphicFree removes it.
 */
#include "platform/graphic/graphic.h"

#include <map>
#include <memory>
#include <vector>

#include "platform/core/call_out.h"
#include "platform/graphic/bitmap_layout.h"
#include "platform/graphic/gif_encode.h"
#include "platform/store/base/bytes.h"

namespace vorta {
namespace {

using store::GetU16;
using store::GetU32;

// The header sets the sizes, which then bound what may be added: pixels grows up to width x
// height, and rgb is filled once with 3 bytes per colour.
struct Conversion {
  std::uint16_t width = 0;
  std::uint16_t height = 0;
  std::uint16_t colors = 0;
  std::vector<std::uint8_t> pixels;
  std::vector<std::uint8_t> rgb;
};

struct ConversionTable {
  std::map<GraphicHandle, std::unique_ptr<Conversion>> live;
  // Starts at 1 because handle 0 means that no context exists yet.
  GraphicHandle next = 1;
};

ConversionTable& conversionTable() {
  static ConversionTable t;
  return t;
}

Conversion* FindConversion(GraphicHandle h) {
  auto it = conversionTable().live.find(h);
  return it == conversionTable().live.end() ? nullptr : it->second.get();
}

Status ReadHeader(const std::uint8_t* p, std::uint32_t len, Conversion* c) {
  if (len < bitmap::kHeaderSize) return st::kGraphicBadRecord;
  const std::uint16_t width = GetU16(p + bitmap::kWidthAt);
  const std::uint16_t height = GetU16(p + bitmap::kHeightAt);
  const std::uint16_t colors = GetU16(p + bitmap::kColorsAt);
  if (width == 0 || height == 0 || std::uint32_t{width} * height > bitmap::kMaxPixels ||
      GetU16(p + bitmap::kBitsPerPixelAt) != 8 || GetU16(p + bitmap::kSamplesPerPixelAt) != 1 ||
      GetU16(p + bitmap::kBitsPerSampleAt) != 8 || colors == 0 || colors > bitmap::kMaxColors)
    return st::kGraphicBadHeader;
  c->width = width;
  c->height = height;
  c->colors = colors;
  return st::kOk;
}

Status AddSegment(const std::uint8_t* p, std::uint32_t len, Conversion* c) {
  if (len < bitmap::kSegmentSize) return st::kGraphicBadRecord;
  const std::uint16_t size = GetU16(p + bitmap::kSegmentDataSizeAt);
  if (size > len - bitmap::kSegmentSize) return st::kGraphicBadRecord;
  // The total is checked before the insert, so an overrun leaves the pixels unchanged. Rows may be
  // split across segments, as only the sum matters.
  if (c->pixels.size() + size > std::size_t{c->width} * c->height) return st::kGraphicOverrun;
  c->pixels.insert(c->pixels.end(), p + bitmap::kSegmentSize, p + bitmap::kSegmentSize + size);
  return st::kOk;
}

Status AddColors(const std::uint8_t* p, std::uint32_t len, Conversion* c) {
  // The header guarantees at least one colour, so a non-empty rgb means that a table was already
  // added.
  if (!c->rgb.empty()) return st::kGraphicBadRecord;
  const std::size_t bytes = std::size_t{3} * c->colors;
  // The caller has made sure of at least 6 bytes, so the subtraction cannot wrap. For 16 colours
  // 48 bytes must follow; more are ignored.
  if (len - bitmap::kColorTableSize < bytes) return st::kGraphicIncomplete;
  c->rgb.assign(p + bitmap::kColorTableSize, p + bitmap::kColorTableSize + bytes);
  return st::kOk;
}

}  // namespace

Status GraphicAddRecord(std::uint16_t signature, const void* record, std::uint32_t length,
                        GraphicHandle* ctx) {
  if (ctx == nullptr || (record == nullptr && length != 0)) return st::kBadArgument;
  if (signature == bitmap::kSigBitmapExtra) return st::kGraphicSkip;
  const auto* p = static_cast<const std::uint8_t*>(record);
  // The size is tested first, so the signature and length fields are read only when present. This
  // also catches a null record of length 0.
  if (length < bitmap::kLongHeaderSize || GetU16(p + bitmap::kSigAt) != signature ||
      GetU32(p + bitmap::kLengthAt) > length || GetU32(p + bitmap::kLengthAt) < bitmap::kLongHeaderSize)
    return st::kGraphicBadRecord;
  // From here on the record's own length counts, which leaves out a pad byte the caller may have
  // passed along.
  length = GetU32(p + bitmap::kLengthAt);

  Conversion* c = *ctx == 0 ? nullptr : FindConversion(*ctx);
  if (*ctx != 0 && c == nullptr) return st::kBadHandle;
  if (signature == bitmap::kSigBitmapHeader) {
    if (c != nullptr) return st::kGraphicBadRecord;  // one header per image
    auto fresh = std::make_unique<Conversion>();
    // The conversion enters the table only after its header passes, so a refused header leaves the
    // handle at 0 with nothing to free.
    if (Status s = ReadHeader(p, length, fresh.get()); s != st::kOk) return s;
    const GraphicHandle h = conversionTable().next++;
    conversionTable().live.emplace(h, std::move(fresh));
    *ctx = h;
    return st::kOk;
  }
  if (c == nullptr) return st::kGraphicNoHeader;
  switch (signature) {
    case bitmap::kSigBitmapSegment:
      return AddSegment(p, length, c);
    case bitmap::kSigColorTable:
      return AddColors(p, length, c);
    case bitmap::kSigPatternTable:
      return st::kOk;
    default:
      return st::kGraphicBadRecord;
  }
}

Status GraphicProduce(GraphicHandle ctx, GraphicWriteFn write, void* user) {
  Conversion* c = FindConversion(ctx);
  if (c == nullptr) return st::kBadHandle;
  if (write == nullptr) return st::kBadArgument;
  if (c->rgb.empty() || c->pixels.size() != std::size_t{c->width} * c->height) return st::kGraphicIncomplete;
  // The encoder copies indices without looking at them, so its rule that each is below the colour
  // count is enforced here.
  for (std::uint8_t index : c->pixels)
    if (index >= c->colors) return st::kGraphicBadColour;
  std::vector<std::uint8_t> gif;
  if (Status s = EncodePaletteGif(c->width, c->height, c->rgb, c->pixels, &gif); s != st::kOk) return s;
  return CallOut(write, user, gif.data(), static_cast<std::uint32_t>(gif.size()));
}

// Once removed, a handle is no longer found, so freeing it again gives kBadHandle.
Status GraphicFree(GraphicHandle ctx) { return conversionTable().live.erase(ctx) == 1 ? st::kOk : st::kBadHandle; }

}  // namespace vorta
