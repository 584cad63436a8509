/*
 * Writes an 8-bit palette image as a run of stored bitmap records: header, colour table, then
 * pixel segments. AppendBitmapRecords checks its input before it writes anything, and each record
 * goes through AppendLong, which fills in signature and length and pads to an even size. A graphic
 * record comes from a separate call, which has to be made first if it is to lead the picture.
 */
#include "platform/graphic/bitmap_records.h"

#include <algorithm>
#include <vector>

#include "platform/graphic/bitmap_layout.h"

namespace vorta {
namespace {

// Small enough for the segment's u16 size field. An image of 25,000 pixels is split into 10,240,
// 10,240 and 4,520.
constexpr std::size_t kSegmentPixels = 10240;

// A record of `fixed` header bytes followed by `data`. An odd length gets
// one zero byte after the record, which the length does not count.
void AppendLong(std::uint16_t sig, std::vector<std::uint8_t> fixed, std::span<const std::uint8_t> data,
                store::ByteWriter* out) {
  const std::size_t total = fixed.size() + data.size();
  // Signature and length overwrite the first 6 bytes of the fixed part, so that part must include
  // room for the long header.
  store::PutU16(fixed.data() + bitmap::kSigAt, sig);
  store::PutU32(fixed.data() + bitmap::kLengthAt, static_cast<std::uint32_t>(total));
  out->Bytes(fixed.data(), fixed.size());
  out->Bytes(data.data(), data.size());
  if ((total & 1) != 0) out->U8(0);
}

}  // namespace

void AppendGraphicRecord(store::ByteWriter* out) {
  std::vector<std::uint8_t> fixed(bitmap::kGraphicSize, 0);
  fixed[bitmap::kGraphicVersionAt] = 1;
  AppendLong(bitmap::kSigGraphic, std::move(fixed), {}, out);
}

Status AppendBitmapRecords(std::uint16_t width, std::uint16_t height, std::span<const std::uint8_t> rgb,
                           std::span<const std::uint8_t> pixels, store::ByteWriter* out) {
  const std::size_t colors = rgb.size() / 3;
  if (width == 0 || height == 0 || colors == 0 || colors > bitmap::kMaxColors || rgb.size() % 3 != 0 ||
      pixels.size() != std::size_t{width} * height || pixels.size() > bitmap::kMaxPixels)
    return st::kBadArgument;
  // Rounds up, to match the number of passes of the loop below; the header announces this count
  // before any segment is written.
  const std::size_t segments = (pixels.size() + kSegmentPixels - 1) / kSegmentPixels;
  if (segments > 0xFFFF) return st::kTooLarge;

  std::vector<std::uint8_t> header(bitmap::kHeaderSize, 0);
  store::PutU16(header.data() + bitmap::kWidthAt, width);
  store::PutU16(header.data() + bitmap::kHeightAt, height);
  store::PutU16(header.data() + bitmap::kBitsPerPixelAt, 8);
  store::PutU16(header.data() + bitmap::kSamplesPerPixelAt, 1);
  store::PutU16(header.data() + bitmap::kBitsPerSampleAt, 8);
  store::PutU16(header.data() + bitmap::kSegmentsAt, static_cast<std::uint16_t>(segments));
  store::PutU16(header.data() + bitmap::kColorsAt, static_cast<std::uint16_t>(colors));
  AppendLong(bitmap::kSigBitmapHeader, std::move(header), {}, out);

  // One colour makes a record of 6 + 3 = 9 bytes, followed by a pad byte.
  AppendLong(bitmap::kSigColorTable, std::vector<std::uint8_t>(bitmap::kColorTableSize, 0), rgb, out);

  for (std::size_t at = 0; at < pixels.size(); at += kSegmentPixels) {
    const std::size_t n = std::min(kSegmentPixels, pixels.size() - at);
    std::vector<std::uint8_t> fixed(bitmap::kSegmentSize, 0);
    store::PutU16(fixed.data() + bitmap::kSegmentDataSizeAt, static_cast<std::uint16_t>(n));
    AppendLong(bitmap::kSigBitmapSegment, std::move(fixed), pixels.subspan(at, n), out);
  }
  return st::kOk;
}

}  // namespace vorta
