/*
 * Keeps byte sequences under short names as blocks on one linked chain hanging off the session
 * state. Appending picks or adds a block and copies into it; finding, measuring and reading walk
 * the chain from a given block onward; freeing unlinks. A name is cut by BufferKey before it is
 * compared, so lookups agree with what the blocks store. No function here takes a lock, and block
 * pointers handed out stay valid only until their buffer is freed.
 */
#include "foundation/base/named_buffers.h"

#include <cstring>
#include <new>

#include "foundation/base/memory.h"
#include "foundation/base/session.h"

namespace vorta {
namespace {

// A buffer name as the blocks store it: cut to 15 characters.
struct BufferKey {
  // strncpy writes no terminator when the name fills the limit, so the last byte is set by hand.
  // Two names that agree in their first 15 characters are the same buffer.
  explicit BufferKey(const char* name) {
    std::strncpy(text, name, kNamedBufferNameMax);
    text[kNamedBufferNameMax] = '\0';
  }
  bool Names(const NamedBufferBlock& b) const { return std::strcmp(b.name, text) == 0; }
  char text[kNamedBufferNameMax + 1];
};

// Gives the address of the head pointer, not the head, so that a caller can link a block into an
// empty chain or unlink the first one.
NamedBufferBlock** ChainOf(KeldoSession* session) {
  return session != nullptr && session->state != nullptr ? &session->state->namedBuffers : nullptr;
}

std::uint32_t BlockSizeFor(const BufferKey& key) {
  return std::strcmp(key.text, kActOnTextBuffer) == 0 ? kActOnTextBlockSize : kNamedBlockSize;
}

bool Open(const NamedBufferBlock& b) { return b.closed == 0 && b.used < b.capacity && b.data != nullptr; }

// The piece is added before anything is closed, so a failed allocation leaves the buffer as it was
// and still open for text.
std::uint32_t AppendTagged(KeldoSession* session, const BufferKey& key, std::uint32_t length,
                           const std::uint8_t* bytes, std::uint16_t tag) {
  // The extra byte for the NUL would wrap this length to a capacity of 0.
  if (length == UINT32_MAX) return 0;
  NamedBufferBlock* piece = AddNamedBufferBlock(session, length + 1, key.text);
  if (piece == nullptr) return 0;  // no piece: the attachment must not land in the text
  for (NamedBufferBlock* b = *ChainOf(session); b != piece; b = b->next) {
    if (key.Names(*b)) b->closed = 1;
  }
  std::memcpy(piece->data, bytes, length);
  piece->data[length] = 0;
  // The NUL counts as used, so a 5-byte name adds 6 to the buffer's length while the call returns
  // 5.
  piece->used = piece->capacity;
  piece->closed = 1;
  piece->tag = tag;
  return length;
}

}  // namespace

NamedBufferBlock* AddNamedBufferBlock(KeldoSession* session, std::uint32_t capacity, const char* name) {
  NamedBufferBlock** chain = ChainOf(session);
  if (chain == nullptr) return nullptr;
  auto* block = new (std::nothrow) NamedBufferBlock();
  if (block == nullptr) return nullptr;
  if (name != nullptr) {
    std::strncpy(block->name, name, kNamedBufferNameMax);
  } else {
    std::strcpy(block->name, "n/a");
  }
  // Only the bytes written are read (up to `used`): the block is not cleared.
  block->data = static_cast<std::uint8_t*>(KeldoAllocate(session, __LINE__, block->name, capacity, 0));
  if (block->data == nullptr) {
    delete block;
    return nullptr;
  }
  // The block joins the chain only from here on, complete with its data area; the failure paths
  // above never have to unlink it.
  block->capacity = capacity;
  NamedBufferBlock** tail = chain;
  while (*tail != nullptr) tail = &(*tail)->next;
  *tail = block;
  return block;
}

std::uint32_t AppendNamedText(KeldoSession* session, std::uint32_t count, const char* name, const void* bytes,
                              std::uint16_t tag) {
  if (name == nullptr || bytes == nullptr || count == 0 || ChainOf(session) == nullptr) return 0;
  const BufferKey key(name);
  const auto* in = static_cast<const std::uint8_t*>(bytes);
  if (tag != 0) return AppendTagged(session, key, count, in, tag);

  // Only the last open block of the name takes more text.
  NamedBufferBlock* current = nullptr;
  // A later unclosed block that is full resets the choice to null. Text therefore never slips into
  // an earlier block and ahead of content already written.
  for (NamedBufferBlock* b = *ChainOf(session); b != nullptr; b = b->next) {
    if (!key.Names(*b) || b->closed != 0) continue;
    current = Open(*b) ? b : nullptr;
  }
  if (current == nullptr) {
    current = AddNamedBufferBlock(session, BlockSizeFor(key), key.text);
    if (current == nullptr) return 0;
  }
  std::uint32_t done = 0;
  // For 20,000 bytes to a new "ActOnText", the first block takes 16,351 and a second one the
  // remaining 3,649. Blocks of other names in between are stepped over.
  while (current != nullptr) {
    if (key.Names(*current) && Open(*current)) {
      const std::uint32_t room = current->capacity - current->used;
      const std::uint32_t n = count - done < room ? count - done : room;
      std::memcpy(current->data + current->used, in + done, n);
      current->used += n;
      done += n;
      if (done == count) return done;
    }
    if (current->next == nullptr) {
      current = AddNamedBufferBlock(session, BlockSizeFor(key), key.text);
    } else {
      current = current->next;
    }
  }
  return done;
}

NamedBufferBlock* FindNamedBufferBlock(KeldoSession* session, const char* name, const NamedBufferBlock* after) {
  NamedBufferBlock** chain = ChainOf(session);
  if (chain == nullptr || name == nullptr) return nullptr;
  const BufferKey key(name);
  // Passing the previous result as `after` steps through a buffer block by block; that block must
  // still be on the chain.
  for (NamedBufferBlock* b = after != nullptr ? after->next : *chain; b != nullptr; b = b->next) {
    if (key.Names(*b)) return b;
  }
  return nullptr;
}

bool NamedBufferExists(KeldoSession* session, const char* name) {
  return name != nullptr && name[0] != '\0' && FindNamedBufferBlock(session, name, nullptr) != nullptr;
}

std::uint32_t NamedBufferLength(KeldoSession* session, const char* name) {
  std::uint32_t total = 0;
  for (NamedBufferBlock* b = FindNamedBufferBlock(session, name, nullptr); b != nullptr;
       b = FindNamedBufferBlock(session, name, b)) {
    total += b->used;
  }
  return total;
}

std::uint32_t ReadNamedBufferAt(KeldoSession* session, std::uint32_t maximum, const char* name,
                                void* destination, std::uint32_t offset) {
  if (destination == nullptr || maximum == 0 || name == nullptr || name[0] == '\0') return 0;
  auto* out = static_cast<std::uint8_t*>(destination);
  std::uint32_t copied = 0;
  for (NamedBufferBlock* b = FindNamedBufferBlock(session, name, nullptr); b != nullptr && copied < maximum;
       b = FindNamedBufferBlock(session, name, b)) {
    if (b->capacity == 0 || b->used == 0) continue;
    // The offset counts over the whole buffer. With blocks of 16,351 and 3,649 bytes, offset
    // 16,400 skips the first and starts at byte 49 of the second.
    if (offset >= b->used) {
      offset -= b->used;
      continue;
    }
    const std::uint32_t available = b->used - offset;
    const std::uint32_t n = available < maximum - copied ? available : maximum - copied;
    std::memcpy(out + copied, b->data + offset, n);
    copied += n;
    offset = 0;
  }
  return copied;
}

void FreeNamedBuffer(KeldoSession* session, const char* name) {
  NamedBufferBlock** link = ChainOf(session);
  if (link == nullptr) return;
  const BufferKey key(name != nullptr ? name : "");
  while (*link != nullptr) {
    // After an unlink `link` stays put, since it already points at the next block. The name is
    // passed to KeldoFree from the record, so the record goes last.
    NamedBufferBlock* b = *link;
    if (name != nullptr && !key.Names(*b)) {
      link = &b->next;
      continue;
    }
    *link = b->next;
    KeldoFree(session, __LINE__, b->name, b->data);
    delete b;
  }
}

}  // namespace vorta
