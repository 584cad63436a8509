// Platform status words and their texts.
//
// Every platform call returns a 16-bit status, 0 for success. The layer never
// sets the two top bits; callers may mask with 0x3FFF. The layer's own failures
// live in 0x1000-0x13FF, one sub-range per area, so they never collide with
// the library's codes (263, 1027, 20012-20036, ...).
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

namespace vorta {

using Status = std::uint16_t;

constexpr Status kStatusMask = 0x3FFF;

namespace st {
constexpr Status kOk = 0;
// Values that callers rely on.
constexpr Status kItemNotFound = 546;   // no item of the name; end of a walk
constexpr Status kNotFound = 1028;      // find-by-key found nothing
constexpr Status kGraphicSkip = 1173;   // graphic conversion given record 197

// Layer ranges, one per area.
constexpr Status kCoreBase = 0x1000;     // 0x1000-0x103F
constexpr Status kStoreBase = 0x1040;    // 0x1040-0x10FF
constexpr Status kOdsBase = 0x1100;      // 0x1100-0x113F
constexpr Status kTextBase = 0x1140;     // 0x1140-0x117F
constexpr Status kTimeBase = 0x1180;     // 0x1180-0x11BF
constexpr Status kAnnotateBase = 0x11C0; // 0x11C0-0x11FF, the icon annotator
constexpr Status kFormulaBase = 0x1200;  // 0x1200-0x12FF
constexpr Status kRuntimeBase = 0x1300;  // 0x1300-0x133F
constexpr Status kOsBase = 0x1340;       // 0x1340-0x135F operating-system files
constexpr Status kGraphicBase = 0x1360;  // 0x1360-0x137F graphic conversion, filters
constexpr Status kAssistBase = 0x1380;   // 0x1380-0x139F sibling-library stand-in
constexpr Status kViewBase = 0x13A0;     // 0x13A0-0x13BF view indexes
constexpr Status kComposeBase = 0x13C0;  // 0x13C0-0x13DF compound text and rendering

// Core failures shared by every area.
constexpr Status kBadHandle = kCoreBase + 1;     // closed, unknown or foreign handle
constexpr Status kNoMemory = kCoreBase + 2;      // the layer could not allocate
constexpr Status kBadArgument = kCoreBase + 3;   // a null or out-of-range argument
constexpr Status kTooLarge = kCoreBase + 4;      // a value or block over its limit
constexpr Status kBufferTooSmall = kCoreBase + 5;
constexpr Status kNotSupported = kCoreBase + 6;
constexpr Status kLocked = kCoreBase + 7;        // freeing a handle that is locked
constexpr Status kIoError = kCoreBase + 8;
constexpr Status kUserBreak = kCoreBase + 9;

// Operating-system files (platform/os).
constexpr Status kOsBadName = kOsBase + 1;       // empty name, or a NUL inside it
constexpr Status kOsPathTooLong = kOsBase + 2;   // over the platform's path limit
constexpr Status kOsOutsideRoot = kOsBase + 3;   // leaves its root, or lies under none
constexpr Status kOsUnknownDrive = kOsBase + 4;  // no "Drive.<x>" setting for "x:"
constexpr Status kOsNotFound = kOsBase + 5;      // no file or directory there
constexpr Status kOsExists = kOsBase + 6;        // the directory is already there
constexpr Status kOsBadMode = kOsBase + 7;       // an fopen mode the layer does not know
constexpr Status kOsFailed = kOsBase + 8;        // the system call failed for another reason
// The system's reasons a call names (OsErrnoStatus).
constexpr Status kOsNoSpace = kOsBase + 9;       // ENOSPC
constexpr Status kOsDenied = kOsBase + 10;       // EACCES, EPERM
constexpr Status kOsReadOnlyFs = kOsBase + 11;   // EROFS
constexpr Status kOsQuota = kOsBase + 12;        // EDQUOT
constexpr Status kOsFileTooBig = kOsBase + 13;   // EFBIG
constexpr Status kOsDeviceError = kOsBase + 14;  // EIO
constexpr Status kOsIsDirectory = kOsBase + 15;  // EISDIR
constexpr Status kOsNotDirectory = kOsBase + 16; // ENOTDIR
constexpr Status kOsTooManyFiles = kOsBase + 17; // EMFILE, ENFILE

// Native graphic conversion and conversion filters (platform/graphic,
// platform/filter).
constexpr Status kGraphicBadRecord = kGraphicBase + 1;  // header or length does not fit
constexpr Status kGraphicBadHeader = kGraphicBase + 2;  // bitmap header out of range
constexpr Status kGraphicNoHeader = kGraphicBase + 3;   // data before its bitmap header
constexpr Status kGraphicOverrun = kGraphicBase + 4;    // more pixels than the header says
constexpr Status kGraphicIncomplete = kGraphicBase + 5; // pixels or colours missing
constexpr Status kGraphicBadColour = kGraphicBase + 6;  // a pixel past the colour table
constexpr Status kGraphicEncode = kGraphicBase + 7;     // the GIF encoder failed
constexpr Status kFilterUnknownModule = kGraphicBase + 16;  // no built-in module of the name
constexpr Status kFilterBadCall = kGraphicBase + 17;    // wrong call number or work record
constexpr Status kFilterBadImage = kGraphicBase + 18;   // the file does not decode
constexpr Status kFilterBadCdFile = kGraphicBase + 19;  // not a CD file, or a cut record

// Sibling-library stand-in (platform/assist).
constexpr Status kAssistUnknownUrl = kAssistBase + 1;   // no source serves the URL
constexpr Status kAssistNoNetwork = kAssistBase + 2;    // a network URL: never fetched
constexpr Status kAssistBadUrl = kAssistBase + 3;       // malformed data: or file: URL
constexpr Status kAssistWriteShort = kAssistBase + 4;   // the callback took fewer bytes
constexpr Status kAssistNotImage = kAssistBase + 5;     // no GIF, PNG or JPEG header
constexpr Status kAssistCutHeader = kAssistBase + 6;    // the header ends too early

constexpr Status kViewBadFormat = kViewBase + 1;   // "$ViewFormat" or "$Collation" does not parse
constexpr Status kViewNotView = kViewBase + 2;     // the note is no view
constexpr Status kViewBadPosition = kViewBase + 3; // a position naming no row, or out of range

// Compound text and rendering through a form (platform/compose).
constexpr Status kComposeItemName = kComposeBase + 1;  // empty or overlong item name
constexpr Status kComposeBadRecords = kComposeBase + 2; // rich text that does not parse
}  // namespace st

struct StatusTextEntry {
  Status code;
  std::string_view text;
};

// Each area registers its texts once, from a static initialiser in its own
// source file. The texts are copied: a library's table may go with it.
void RegisterStatusTexts(std::span<const StatusTextEntry> table);

// Text of a status (masked with 0x3FFF first). Unknown codes give
// "Unknown error (n)". Always NUL-terminates when cap > 0; returns the length.
std::size_t StatusText(Status status, char* buf, std::size_t cap);
std::string_view StatusTextView(Status status);

}  // namespace vorta
