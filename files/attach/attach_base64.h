// Attachments written as base64 lines or as plain text, for the exporters.
//
// Attachment lines, whichever way the content arrives:
//   mode 0             76 digits, CR LF
//   mode 1 (any other) 76 digits, LF
//   mode 2 (folded)    a space, up to 68 digits, LF (every line)
//   mode 3 (JSON)      the digits JSON-escaped, then the four characters
//                      \r\n; 76 digits when the object is read whole, 68
//                      when the content is streamed out of the note
// The last line carries the padding and its line end.
//
// A compressed attachment whose descriptor gives a file size not above the
// size its object takes is defective: its content is taken from a
// temporary file the platform writes, and the defect and its correction
// are logged. The temporary file is gone when the call returns.
#pragma once

#include <cstdint>
#include <cstdio>

#include "platform/core/ids.h"
#include "platform/core/status.h"

namespace vorta {

struct KeldoSession;

constexpr std::uint32_t kAttachLineDigits = 76;
constexpr std::uint32_t kAttachFoldedDigits = 68;  // also JSON lines of streamed content
constexpr std::size_t kAttachLineRoom = 163;       // longest escaped line and a NUL

// The running state of one encoding, kept between the extraction's calls.
// Exactly one destination is set: a file, a bounded buffer or a named
// text buffer of the session.
struct AttachmentBase64State {
  KeldoSession* session = nullptr;
  char bufferName[16] = {};
  std::uint8_t carry[3] = {};      // input bytes not yet making a group of three
  std::uint32_t carried = 0;
  std::uint32_t pendingDigits = 0; // digits in the unfinished line
  char digits[kAttachLineDigits] = {};
  char line[kAttachLineRoom] = {};
  std::uint32_t count = 0;         // characters written or appended so far
  char* output = nullptr;
  std::uint32_t capacity = 0;      // bytes at output, the NUL included
  std::FILE* file = nullptr;
  std::uint16_t mode = 0;
  std::uint32_t lineDigits = kAttachLineDigits;
  Status failure = 0;              // the first failed write; later input is dropped
};

// Sets the state up for a destination and a mode. `whole` picks the line
// length of a stored object read whole (it matters in mode 3 only).
void AttachmentBase64Begin(AttachmentBase64State* state, std::uint16_t mode, bool whole);
// Bytes of the line for the state's layout (57 or 51).
std::uint32_t AttachmentLineBytes(const AttachmentBase64State* state);

// Full lines of bytes (count a multiple of the line's bytes); 0 or the
// failed write's status.
Status EncodeAttachmentLines(const std::uint8_t* bytes, std::uint32_t count, AttachmentBase64State* state);
// The last bytes (fewer than a line) and the last line with its padding.
Status EncodeAttachmentTail(const std::uint8_t* bytes, std::uint32_t count, AttachmentBase64State* state);
// The extraction callback: any piece of any length.
Status AttachmentBase64Callback(const void* bytes, std::uint32_t count, void* state);
// Pads and writes the unfinished line; 0 or the failed write's status.
Status AttachmentBase64Finish(AttachmentBase64State* state);

// The attachment of that name (case ignored) as base64: into the file when
// one is given, else into `output` (capacity bytes, NUL-terminated).
// *count gets the characters written (0 for an empty attachment). 1028
// when there is no such attachment; an unreadable object or a failed
// extraction gives its status; a full buffer st::kBufferTooSmall and a
// failed file write st::kIoError.
Status AttachmentToBase64(KeldoSession* session, NoteHandle note, char* output, std::uint32_t capacity,
                          const char* name, const void* extractionParameter, std::FILE* file,
                          std::uint16_t mode, std::uint32_t* count);
// The same, streamed and appended line by line to a named buffer (null
// name: "n/a"; cut to 15 characters). lib::kNoMemory when the buffer takes
// less than a line.
Status AttachmentToBase64NamedText(KeldoSession* session, NoteHandle note, const char* bufferName,
                                   const char* name, const void* extractionParameter, std::uint16_t mode,
                                   std::uint32_t* count);

// The attachment's bytes as text with each CR LF of a piece made LF: to an
// open file, or appended to the named buffer "ActOnText". 0 when written;
// 1028 when there is no such attachment; the extraction's or the write's
// failure otherwise.
Status ExtractAttachmentAsText(NoteHandle note, const char* name, const void* extractionParameter,
                               std::FILE* file);
// The state the two text callbacks below share with their extraction.
struct AttachmentTextState {
  std::FILE* file = nullptr;          // the file callback's target
  KeldoSession* session = nullptr;    // the session whose "ActOnText" takes the text
  bool heldCr = false;                // a CR ended the last piece
  Status failure = st::kOk;           // the first failed write
};
// The callbacks the platform's extraction calls with each piece: the
// piece with each CR LF made LF, written to the file or appended to
// "ActOnText" in runs of at most 4,096 bytes; a CR that ends a piece waits
// for the next one (a CR LF across two pieces is one line end). They answer
// the state's failure, 0 while every write went through.
Status AttachmentTextToFileCallback(const void* bytes, std::uint32_t count, void* state);
Status AttachmentTextToActOnTextCallback(const void* bytes, std::uint32_t count, void* state);
Status ExtractAttachmentToActOnText(KeldoSession* session, NoteHandle note, const char* name,
                                    const void* extractionParameter);

}  // namespace vorta
