// Named text buffers: growing byte sequences the session keeps under short
// names ("ActOnText", "JSONresult", "CONTEXT8", "CONTEXT3").
//
// All names share one chain of blocks per session, in creation order; a
// buffer is the blocks that carry its name, and its content is their used
// bytes in chain order. Appends never move earlier content: a full block
// stays and a new one is chained. A tagged piece is a closed block holding
// the name of an attachment (and a NUL) that the writer of the buffer puts
// in its place; text appended after it lands in a new block behind it.
// Block records come from the heap, data areas from the tracked allocator
// (with the buffer name as the holder). The session's end frees them all.
#pragma once

#include <cstdint>


namespace vorta {

struct KeldoSession;

constexpr std::uint32_t kNamedBufferNameMax = 15;
constexpr std::uint32_t kActOnTextBlockSize = 16351;
constexpr std::uint32_t kNamedBlockSize = 65406;
constexpr std::uint32_t kMimeContextBlockSize = 659640;  // "CONTEXT8", "CONTEXT3"
constexpr char kActOnTextBuffer[] = "ActOnText";
constexpr char kJsonResultBuffer[] = "JSONresult";

enum class PieceTag : std::uint16_t {
  Text = 0,
  AttachmentText = 1,    // an attachment to insert as text
  AttachmentBase64 = 2,  // an attachment to insert in base64
};

struct NamedBufferBlock {
  std::uint32_t capacity = 0;  // bytes of the data area
  std::uint32_t used = 0;      // bytes in use from its start
  std::uint32_t closed = 0;    // 1: takes no more appends
  std::uint16_t tag = 0;       // PieceTag
  char name[kNamedBufferNameMax + 1] = {};  // "n/a" for a block made without a name
  std::uint8_t* data = nullptr;
  NamedBufferBlock* next = nullptr;
};

// Appends a new empty block of `capacity` bytes to the chain; null when its
// data area cannot be had (nothing is kept then). Names are cut to 15
// characters.
NamedBufferBlock* AddNamedBufferBlock(KeldoSession* session, std::uint32_t capacity, const char* name);

// Appends `count` bytes to the buffer `name`. `tag` 0 appends text to the
// last open block of the name, chaining new blocks as they fill (16,351
// bytes for "ActOnText", 65,406 otherwise); 1 or 2 (a piece that names an
// attachment) closes the name's blocks and adds a tagged piece. Returns the
// bytes placed: 0 for a null name or bytes, a zero length, or a first block
// (or tagged piece) that cannot be had; fewer than `count` when a later
// block cannot be had. Exporters of every layer hand their output to the
// script through this entry.
std::uint32_t AppendNamedText(KeldoSession* session, std::uint32_t count, const char* name,
                              const void* bytes, std::uint16_t tag);

// The first block of `name` after `after` (from the head when null); null
// when there is none or the name is null.
NamedBufferBlock* FindNamedBufferBlock(KeldoSession* session, const char* name, const NamedBufferBlock* after);
bool NamedBufferExists(KeldoSession* session, const char* name);
std::uint32_t NamedBufferLength(KeldoSession* session, const char* name);
// Copies at most `maximum` bytes of the buffer, from `offset` on, into
// `destination` (no terminator); returns the bytes copied.
std::uint32_t ReadNamedBufferAt(KeldoSession* session, std::uint32_t maximum, const char* name,
                                void* destination, std::uint32_t offset);
inline std::uint32_t ReadNamedBuffer(KeldoSession* session, std::uint32_t maximum, const char* name,
                                     void* destination) {
  return ReadNamedBufferAt(session, maximum, name, destination, 0);
}
// Frees every block of `name`, or every block when the name is null; the
// other blocks keep their order.
void FreeNamedBuffer(KeldoSession* session, const char* name);

}  // namespace vorta
