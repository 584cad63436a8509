// Finding a picture's image in a record list and reading the data of its
// image segments where it lies, for the image writers and encoders.
//
// An image is an image header (125), optionally one record 82 (PNG data
// size and segment count), then image segments (124) up to the first
// record of another kind. A segment's data is its first data-size bytes
// after its 12-byte header, never more than the record holds.
#pragma once

#include <cstdint>
#include <span>

namespace vorta {

struct RecordNode;

// From `from` on, the first native bitmap header (149) or image header
// (125); null when a text run, a paragraph or a paragraph reference comes
// first, or the list ends.
const RecordNode* FindImageRecord(const RecordNode* from);
// The first segment of an image header, or null when the header is not
// followed by one (directly or after a record 82).
const RecordNode* FirstImageSegment(const RecordNode* header);
// The data size of an image: the record 82's when there is one, else the
// header's. 0 for a node that is not an image header.
std::uint32_t ImageDataSize(const RecordNode* header);
// The data of one segment node.
std::span<const std::uint8_t> ImageSegmentData(const RecordNode* segment);
// The segment after `segment`, or null when the segments end there.
const RecordNode* NextImageSegment(const RecordNode* segment);

// Serves the encoders `wanted` bytes at a time (1 to 65,535). While more
// than `wanted` bytes remain in the current segment, *data points into it
// and the result is as many whole runs of `wanted` as remain (at most
// 64,382 bytes); the position moves past them. Otherwise `wanted` bytes are
// gathered into `scratch` across the following segments (skipping empty
// ones), the rest of it zero-filled, and the result is the count gathered
// (fewer only at the end of the image).
std::uint32_t ReadImageSegmentBytes(std::uint16_t wanted, const RecordNode** segment, std::uint32_t* position,
                                    const std::uint8_t** data, std::uint8_t* scratch);
// The digest's reading: ReadImageSegmentBytes(64, ...) into the 64-byte
// `block`, and past the last segment a block of 64 zero bytes. The count
// of bytes at *data, never 0.
std::uint32_t ReadImageSegmentBlock64(const RecordNode** segment, std::uint32_t* position, const std::uint8_t** data,
                                      std::uint8_t* block);
// The byte at the position, moving on to the next segment with data when
// the current one is used up; 0 at the end of the segments.
std::uint8_t ReadImageSegmentByte(const RecordNode** segment, std::uint32_t* position);

// Copies the data of the image found from `first` into `buffer` (room for
// `size` + 1 bytes) and puts a zero after it; returns `size`. When the
// image is not exactly `size` bytes (or there is none) the bytes copied
// are cleared and the result is 0.
std::uint32_t CopyImageSegments(const RecordNode* first, std::uint8_t* buffer, std::uint32_t size);

}  // namespace vorta
