// CD files: the platform's rich-text interchange file that conversion
// filters write and read.
//
// A CD file is a 2-byte file header (the bytes 1, 0), then records in stored
// form one after another, each padded to an even length. A stored record
// starts with one of three headers, told apart by the high byte of its first
// word: 0x00 long form (u16 signature, u32 length), 0xFF word form (u16
// signature, u16 length), anything else byte form (signature in the low
// byte, length in the high byte). The length counts the header.
#pragma once

#include <cstdint>
#include <span>
#include <string>

#include "platform/core/status.h"

namespace vorta {

namespace st {
constexpr Status kCdFileOpen = kOdsBase + 4;       // the file cannot be opened or read
constexpr Status kCdFileHeader = kOdsBase + 5;     // shorter than, or not, the 2-byte file header
constexpr Status kCdRecordCut = kOdsBase + 6;      // a record header or body runs past the end
constexpr Status kCdRecordLength = kOdsBase + 7;   // a zero signature, or a length below its header
constexpr Status kCdFileTooLarge = kOdsBase + 8;   // over the layer's 2^31 - 1 byte limit
}  // namespace st

constexpr std::uint8_t kCdFileHeader[2] = {1, 0};

// Called per record with the record in stored form (header included), its
// signature and its length; a non-zero status ends the walk and is returned.
using CdRecordFn = Status (*)(const std::uint8_t* record, std::uint16_t signature, std::uint32_t length,
                              void* state);

// Header of the stored record at the start of `bytes`: its size (2, 4 or
// 6), signature and length. kCdRecordCut when `bytes` is shorter than the
// header, kCdRecordLength for a zero signature or a length below the header.
Status ReadStoredRecordHeader(std::span<const std::uint8_t> bytes, std::uint32_t* headerSize,
                              std::uint16_t* signature, std::uint32_t* length);

// Walks the records of a CD file's bytes (file header included) in order.
// The whole file is checked first: a malformed file gives its status before
// any callback, so a caller never appends half a file. The pad byte of a
// last record of odd length may be missing.
Status EnumerateCdRecords(std::span<const std::uint8_t> file, CdRecordFn callback, void* state);

// The plain text of the records (a CD file, or a rich-text value whose
// type word 1 reads as the file header): the text of each text run, a NUL
// inside a run and each paragraph after text as a line end, appended to
// *text.
Status CdRecordsText(std::span<const std::uint8_t> file, std::string* text);

// The same over the file `fileName` (a host path), read in one piece.
Status EnumerateCdFileRecords(const char* fileName, CdRecordFn callback, void* state);

}  // namespace vorta
