// Attachments of any bytes: a "$FILE" item, its descriptor and name taken
// from the input, over an object holding the rest of it (stored as it is or
// deflated), read into memory, written as base64 in each line mode (the
// repair of a defective compressed one included), extracted as text,
// measured and detached. Every read either fails with a status or gives
// exactly the size its descriptor claims. The store lies in memory.
//
// Input: flags (1 byte), claimed file size (4, little-endian), compression
// word (1), name length (1), the name, then the object's bytes. Flag bits:
// 0 the descriptor names the object made (else an id nothing holds), 1 the
// object is deflated, 2 the read removes the item, 3 the item value is the
// input's own bytes after the flags instead (any descriptor at all),
// 4-5 the base64 line mode.
#include <zlib.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "files/attach/attach_base64.h"
#include "files/attach/attachments.h"
#include "foundation/base/named_buffers.h"
#include "fuzz/fuzz_support.h"
#include "platform/core/log.h"
#include "platform/store/core/db.h"
#include "platform/store/core/item.h"
#include "platform/store/core/note.h"

using namespace vorta;

namespace {

DbHandle Database() {
  static const DbHandle db = fuzz::Database("attachments.rzd");
  return db;
}

// One zlib stream of the bytes, made with a small window and little state
// so that an input costs no large allocation.
std::vector<std::uint8_t> Deflated(const std::uint8_t* data, std::size_t size) {
  z_stream z{};
  if (deflateInit2(&z, Z_DEFAULT_COMPRESSION, Z_DEFLATED, 10, 1, Z_DEFAULT_STRATEGY) != Z_OK) return {};
  std::vector<std::uint8_t> out(deflateBound(&z, static_cast<uLong>(size)));
  z.next_in = const_cast<Bytef*>(data);
  z.avail_in = static_cast<uInt>(size);
  z.next_out = out.data();
  z.avail_out = static_cast<uInt>(out.size());
  const int rc = deflate(&z, Z_FINISH);
  out.resize(z.total_out);
  deflateEnd(&z);
  return rc == Z_STREAM_END ? out : std::vector<std::uint8_t>{};
}

// A new object holding the bytes; 0 when none could be made.
std::uint32_t StoreObject(const std::vector<std::uint8_t>& bytes) {
  std::uint32_t id = 0;
  if (DbObjectAlloc(Database(), static_cast<std::uint32_t>(bytes.size()), 0, &id) != 0) return 0;
  if (DbObjectWrite(Database(), id, 0, bytes.data(), static_cast<std::uint32_t>(bytes.size())) != 0) {
    DbObjectFree(Database(), id);
    return 0;
  }
  return id;
}

void ReadWhole(NoteHandle note, const char* name, bool remove) {
  AttachmentMatch m;
  const bool found = FindAttachment(note, name, &m) == 0;
  std::uint8_t* buffer = nullptr;
  std::uint32_t length = 0;
  if (ReadAttachmentToMemory(note, name, &buffer, &length, remove) == 0) {
    if (!found || buffer == nullptr || length != m.desc.fileSize || buffer[length] != 0) __builtin_trap();
  } else if (buffer != nullptr) {
    __builtin_trap();  // a failed read hands out no buffer
  }
  std::free(buffer);
}

void AsBase64(KeldoSession* session, NoteHandle note, const char* name, std::uint16_t mode) {
  std::vector<char> output(4096, '\x7F');
  std::uint32_t count = 0;
  // An empty attachment writes nothing; any other gives a NUL-terminated text of its count.
  if (AttachmentToBase64(session, note, output.data(), static_cast<std::uint32_t>(output.size()), name, nullptr,
                         nullptr, mode, &count) == 0 &&
      count != 0 &&
      (count >= output.size() || output[count] != '\0' || std::memchr(output.data(), 0, count) != nullptr))
    __builtin_trap();
  AttachmentToBase64NamedText(session, note, "fuzz", name, nullptr, mode, &count);
  ExtractAttachmentToActOnText(session, note, name, nullptr);
  FreeNamedBuffer(session, nullptr);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* /*argc*/, char*** /*argv*/) {
  fuzz::Session();
  Database();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const fuzz::InputScope scope;
  if (size < 8) return 0;
  const std::uint8_t flags = data[0];
  const std::uint32_t claimed = data[1] | (data[2] << 8) | (data[3] << 16) | (std::uint32_t{data[4]} << 24);
  const std::uint16_t compression = data[5];
  const std::size_t nameLength = data[6];
  if (7 + nameLength > size) return 0;
  const std::string name(reinterpret_cast<const char*>(data + 7), nameLength);
  const std::uint8_t* rest = data + 7 + nameLength;
  const std::size_t restSize = size - 7 - nameLength;

  const std::vector<std::uint8_t> content(rest, rest + restSize);
  const std::vector<std::uint8_t> stored = (flags & 2) != 0 ? Deflated(rest, restSize) : content;
  const std::uint32_t object = StoreObject(stored);
  if (object == 0) return 0;

  NoteHandle note = 0;
  if (NoteCreate(Database(), &note) != 0) std::abort();
  if ((flags & 8) != 0) {
    ItemAppend(note, 0, "$FILE", 5, 3, data + 1, static_cast<std::uint32_t>(size - 1));
  } else {
    AttachmentRecord desc;
    desc.objectId = (flags & 1) != 0 ? object : object + 1;
    desc.nameLength = static_cast<std::uint16_t>(nameLength);
    desc.compression = compression;
    desc.fileSize = claimed;
    AppendAttachmentItem(note, desc, name.c_str());
  }
  KeldoSession* session = fuzz::Session();
  const char* wanted = name.c_str();  // cut at a NUL, as a script's name is
  std::uint32_t length = 0;
  GetAttachmentSize(Database(), note, wanted, &length, false);
  GetAttachmentSize(Database(), note, wanted, &length, true);
  std::uint16_t kind = 0;
  GetAttachmentCompression(Database(), note, wanted, &kind);
  bool found = false;
  GetAttachmentInfo(note, wanted, nullptr, nullptr, &length, &found);
  AsBase64(session, note, wanted, static_cast<std::uint16_t>((flags >> 4) & 3));
  ReadWhole(note, wanted, (flags & 4) != 0);
  char detach[kAttachmentNameCap] = {};
  std::strncpy(detach, wanted, sizeof detach - 1);
  DetachFileByName(note, detach, sizeof detach, true);
  NoteClose(note);
  DbObjectFree(Database(), object);
  LogClear();  // the read errors of one input are not kept for the next
  return 0;
}
