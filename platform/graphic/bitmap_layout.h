// Stored offsets of the native bitmap records (the picture family of
// platform/ods/LAYOUT.md), shared by the graphic conversion and the import
// filters that write such records.
//
// A native bitmap is a bitmap header (149), a colour table (151) of RGB
// triples, one per colour the header declares, and bitmap segments (150)
// whose data are 8-bit colour indices, row after row, across segments in
// order. Pattern tables (152) and further data (197) carry nothing the
// conversion uses. Each record starts with the long header: u16 signature,
// u32 length (the whole record).
#pragma once

#include <cstddef>
#include <cstdint>

namespace vorta::bitmap {

constexpr std::uint16_t kSigBitmapHeader = 149;
constexpr std::uint16_t kSigBitmapSegment = 150;
constexpr std::uint16_t kSigColorTable = 151;
constexpr std::uint16_t kSigPatternTable = 152;
constexpr std::uint16_t kSigGraphic = 153;
constexpr std::uint16_t kSigBitmapExtra = 197;

constexpr std::size_t kSigAt = 0;
constexpr std::size_t kLengthAt = 2;
constexpr std::size_t kLongHeaderSize = 6;

// Bitmap header (149).
constexpr std::size_t kHeaderSize = 38;
constexpr std::size_t kDestWidthAt = 6;
constexpr std::size_t kDestHeightAt = 8;
constexpr std::size_t kWidthAt = 22;
constexpr std::size_t kHeightAt = 24;
constexpr std::size_t kBitsPerPixelAt = 26;
constexpr std::size_t kSamplesPerPixelAt = 28;
constexpr std::size_t kBitsPerSampleAt = 30;
constexpr std::size_t kSegmentsAt = 32;
constexpr std::size_t kColorsAt = 34;
constexpr std::size_t kPatternsAt = 36;

// Bitmap segment (150): the pixel bytes follow the fixed part.
constexpr std::size_t kSegmentSize = 18;
constexpr std::size_t kSegmentDataSizeAt = 16;

// Colour table (151): RGB triples follow the header.
constexpr std::size_t kColorTableSize = kLongHeaderSize;

// Graphic record (153).
constexpr std::size_t kGraphicSize = 30;
constexpr std::size_t kGraphicDestWidthAt = 6;
constexpr std::size_t kGraphicDestHeightAt = 8;
constexpr std::size_t kGraphicVersionAt = 24;

constexpr std::uint32_t kMaxPixels = 1u << 27;
constexpr std::uint16_t kMaxColors = 256;

}  // namespace vorta::bitmap
