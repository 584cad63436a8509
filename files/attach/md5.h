// MD5 digests (RFC 1321) as 32 lower-case hexadecimal digits: of bytes, and
// of an attachment streamed out of the note. The digest is libmd's, whose
// 64-bit length count gives the standard digest at any length.
#pragma once

#include <md5.h>

#include <cstdint>
#include <vector>

#include "platform/core/ids.h"
#include "platform/core/status.h"

namespace vorta {

// The incremental state; it fits the 176 bytes callers set aside for it,
// and a zero-filled one counts as freshly initialised.
struct Md5Context {
  MD5_CTX md5;
  std::uint32_t initialised;
};
constexpr std::size_t kMd5ContextBytes = 176;
static_assert(sizeof(Md5Context) <= kMd5ContextBytes);

constexpr std::size_t kMd5TextSize = 33;  // 32 digits and a NUL

// 0; 257 when the bytes or the out are missing or the length is 0.
Status Md5Digest(const void* bytes, std::uint32_t length, char* out);
// 0; 257 for a null context.
Status Md5Init(Md5Context* context);
Status Md5Update(Md5Context* context, const void* bytes, std::uint32_t length);
// Writes the digest text (kMd5TextSize bytes); the context starts again.
Status Md5Final(Md5Context* context, char* out);
// The extraction callback form of Md5Update; `state` is the context.
Status Md5UpdateCallback(const void* bytes, std::uint32_t length, void* state);

// The digest of the attachment of that name, streamed piece by piece.
// 0; 257 for missing arguments; 1028 when there is no such attachment; the
// extraction's status. The out is untouched on failure.
Status Md5OfAttachment(NoteHandle note, char* out, const char* name, const void* extractionParameter);

// The digest of the image data of a picture kept in a note attachment:
// the stored graphic's file (a segment count, the segment lengths, then
// each segment's type word and records in stored form, each padded to
// even). Only the data of image segment records counts, each segment's
// data size of it, so the digest equals that of the same picture held
// inline. 0; 257 for missing arguments, a malformed or cut file, or one
// without image data; 1028 when there is no such attachment; the
// extraction's status. The out is untouched on failure.
Status Md5OfAttachmentRecords(NoteHandle note, const char* name, char* out);

// The state of that digest between the pieces of the extraction. Record
// bodies are digested straight from the pieces; only the first bytes of a
// record split between two pieces are kept.
struct Md5RecordStream {
  Md5Context md5{};
  std::vector<std::uint8_t> table;      // count and lengths as they arrive
  std::vector<std::uint16_t> segments;  // the segment lengths, once read
  bool tableRead = false;
  std::uint16_t segment = 0;        // the current segment
  std::uint32_t segmentLeft = 0;    // its bytes not yet taken
  std::uint8_t head[16] = {};       // the start of the current record
  std::uint32_t headLength = 0;
  std::uint32_t digestLeft = 0;     // image bytes of the record still to digest
  std::uint32_t skipLeft = 0;       // other bytes of the record to step over
  std::uint32_t imageRecords = 0;   // image segment records met
  std::uint32_t needed = 0;         // bytes the record a piece ended inside still needs
};
// Takes one record's bytes at the cursor (its header, the image data it
// digests, the rest it steps over), moving the cursor and the bytes left
// on. 0 when the record is done; 257 when the bytes ran out inside it (the
// stream's `needed` says how many more it takes and keeps how far it got),
// for a malformed record (`needed` 0) or a missing argument.
Status DigestCdRecord(Md5RecordStream* stream, const std::uint8_t** cursor, std::uint32_t* left);
// The extraction callback: one piece. 0; 257 for a malformed file.
Status Md5CdRecordCallback(const void* bytes, std::uint32_t length, void* stream);
// 0 with the digest when the stream ended after a whole file holding image
// data, else 257.
Status Md5RecordStreamFinal(Md5RecordStream* stream, char* out);

}  // namespace vorta
