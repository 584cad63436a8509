// Memory and disk file functions for the zip library.
#include "files/zip/ioapi.h"

#include <cstring>

#include "foundation/base/memory.h"
#include "platform/os/os_file.h"

namespace vorta {

namespace {
ZipMemoryBuffer* Buf(voidpf opaque) { return static_cast<ZipMemoryBuffer*>(opaque); }
// The cursor is kept as a pointer, so its position has to be worked out again whenever the buffer
// moves.
std::uint32_t Offset(const ZipMemoryBuffer* b) { return static_cast<std::uint32_t>(b->cursor - b->base); }
}  // namespace

// The opaque value is left null. It must be set before the library gets the table, since only
// ZipIoOpen tests it; the other callbacks use it at once.
void FillMemoryFileFuncs(zlib_filefunc_def* table) {
  table->zopen_file = ZipIoOpen;
  table->zread_file = ZipIoRead;
  table->zwrite_file = ZipIoWrite;
  table->ztell_file = ZipIoTell;
  table->zseek_file = ZipIoSeek;
  table->zclose_file = ZipIoClose;
  table->zerror_file = ZipIoError;
  table->opaque = nullptr;
}

// Without a name the archive lives in memory and the stream returned is the buffer's base. The
// library takes a null stream as a failed open, so an archive with no buffer does not open.
voidpf ZipIoOpen(voidpf opaque, const char* fileName, int mode) {
  ZipMemoryBuffer* b = Buf(opaque);
  if (b == nullptr) return nullptr;
  if (fileName == nullptr) {
    b->fileFlag = 0;
    return b->base;
  }
  // Read alone gives "rb", even with the existing flag set: 5 & 3 = 1. Read and write with
  // existing (7) gives "r+b", and with create (11) "wb".
  const char* how = (mode & ZLIB_FILEFUNC_MODE_READWRITEFILTER) == ZLIB_FILEFUNC_MODE_READ ? "rb"
                    : (mode & ZLIB_FILEFUNC_MODE_EXISTING) != 0                            ? "r+b"
                    : (mode & ZLIB_FILEFUNC_MODE_CREATE) != 0                              ? "wb"
                                                                                           : nullptr;
  if (how == nullptr) return nullptr;
  if (const Status s = OsOpenFile(fileName, how, &b->file); s != st::kOk) {
    b->openStatus = s;
    return nullptr;
  }
  b->fileFlag = 1;
  return b->file;
}

uLong ZipIoRead(voidpf opaque, voidpf, void* buf, uLong size) {
  ZipMemoryBuffer* b = Buf(opaque);
  if (b->fileFlag != 0) return std::fread(buf, 1, size, b->file);
  // In memory a read is whole or nothing: with 10 bytes left, asking for 20 returns 0 and the
  // cursor stays.
  if (b->base == nullptr || size > b->used - Offset(b)) return 0;
  std::memcpy(buf, b->cursor, size);
  b->cursor += size;
  return size;
}

bool ZipIoGrow(ZipMemoryBuffer* b, std::uint32_t increase) {
  if (b == nullptr || b->fileFlag != 0) return true;
  if (increase > 0xFFFFFFFFu - b->capacity) return false;
  const std::uint32_t capacity = b->capacity + increase;
  auto* fresh = static_cast<std::uint8_t*>(KeldoAllocate(b->session, __LINE__, "ioapi", capacity, 0));
  if (fresh == nullptr) return false;
  // Taken before the old block is freed, so that the cursor can be set to the same offset in the
  // new one. Other pointers into the old buffer are dead after this call.
  const std::uint32_t at = b->base != nullptr ? Offset(b) : 0;
  if (b->used != 0) std::memcpy(fresh, b->base, b->used);
  std::memset(fresh + b->used, 0, capacity - b->used);
  if (b->base != nullptr) KeldoFree(b->session, __LINE__, "ioapi", b->base);
  b->base = fresh;
  b->cursor = fresh + at;
  b->capacity = capacity;
  return true;
}

uLong ZipIoWrite(voidpf opaque, voidpf, const void* buf, uLong size) {
  ZipMemoryBuffer* b = Buf(opaque);
  if (b->fileFlag != 0) return std::fwrite(buf, 1, size, b->file);
  // Summed in 64 bits, so that an end past the 32-bit range is seen and not wrapped.
  const std::uint64_t end = static_cast<std::uint64_t>(b->base != nullptr ? Offset(b) : 0) + size;
  if (end > 0xFFFFFFFFu) return 0;
  if (end > b->capacity) {
    const std::uint64_t shortfall = end - b->capacity;
    // Growing by at least half keeps a run of small writes from copying the buffer each time. With
    // a capacity of 1,000, an end of 1,200 adds 500; an end of 1,800 is 800 short, over half, and
    // adds 1,800.
    const std::uint64_t grow = shortfall < b->capacity / 2 ? b->capacity / 2 : end;
    if (grow > 0xFFFFFFFFu || !ZipIoGrow(b, static_cast<std::uint32_t>(grow))) return 0;
  }
  if (size != 0) std::memcpy(b->cursor, buf, size);
  b->cursor += size;
  if (Offset(b) > b->used) b->used = Offset(b);
  return size;
}

long ZipIoTell(voidpf opaque, voidpf) {
  ZipMemoryBuffer* b = Buf(opaque);
  if (b->fileFlag != 0) return std::ftell(b->file);
  return b->base != nullptr ? static_cast<long>(Offset(b)) : 0;
}

long ZipIoSeek(voidpf opaque, voidpf, uLong offset, int origin) {
  ZipMemoryBuffer* b = Buf(opaque);
  if (b->fileFlag != 0) {
    constexpr int kWhence[] = {SEEK_SET, SEEK_CUR, SEEK_END};
    if (origin < 0 || origin > 2) return -1;
    return std::fseek(b->file, static_cast<long>(offset), kWhence[origin]) == 0 ? 0 : -1;
  }
  std::uint64_t target = 0;
  switch (origin) {
    case ZLIB_FILEFUNC_SEEK_SET: target = offset; break;
    case ZLIB_FILEFUNC_SEEK_CUR: target = static_cast<std::uint64_t>(b->base != nullptr ? Offset(b) : 0) + offset; break;
    case ZLIB_FILEFUNC_SEEK_END: target = static_cast<std::uint64_t>(b->used) + offset; break;
    default: return -1;
  }
  if (target > 0xFFFFFFFFu) return -1;
  // Only an archive being written grows by seeking; a reader's seek past
  // the image (an offset the archive's directory claims) fails.
  if (target > b->used && b->writer == nullptr) return -1;
  bool grew = false;
  if (target > b->capacity) {
    // Grows by at least 1,024 bytes: at capacity 1,000, a target of 1,100 gives 2,024.
    const std::uint64_t shortfall = target - b->capacity;
    if (!ZipIoGrow(b, static_cast<std::uint32_t>(shortfall > 1024 ? shortfall : 1024))) return -1;
    grew = true;
  }
  // A seek from the start or the cursor that fits the capacity moves only the cursor, and the next
  // write extends `used`. A seek from the end, or one that grew the buffer, makes the target the
  // new end of the data, with zeros in the gap.
  if (origin == ZLIB_FILEFUNC_SEEK_END || grew) b->used = static_cast<std::uint32_t>(target);
  b->cursor = b->base + target;
  b->error = 0;
  return 0;
}

// In memory mode closing only rewinds: the buffer stays with the archive, whose owner frees it. In
// file mode the handle is nulled so that ZipStorageDtor does not close it again.
int ZipIoClose(voidpf opaque, voidpf) {
  ZipMemoryBuffer* b = Buf(opaque);
  if (b->fileFlag != 0 && b->discard) {
    OsDiscardFile(b->file);
    b->file = nullptr;
    return 0;
  }
  if (b->fileFlag != 0) {
    const Status closed = OsCloseFile(b->file);
    b->file = nullptr;
    // The first failure is kept; a later one does not replace it.
    if (closed != st::kOk && b->closeStatus == 0) b->closeStatus = closed;
    return closed != st::kOk ? -1 : 0;
  }
  b->cursor = b->base;
  b->error = 0;
  return 0;
}

int ZipIoError(voidpf opaque, voidpf) {
  ZipMemoryBuffer* b = Buf(opaque);
  if (b->fileFlag != 0) return b->file != nullptr ? std::ferror(b->file) : 1;
  return static_cast<int>(b->error);
}

}  // namespace vorta
