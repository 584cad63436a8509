// The zip library's file functions over an archive kept in a growing memory
// buffer, or in a disk file when the library opens one by name. The opaque
// value of every function is the archive's ZipMemoryBuffer (the head of a
// ZipStorage); the stream the library passes back is not used.
#pragma once

#include <minizip/ioapi.h>

#include <cstdint>
#include <cstdio>

namespace vorta {

struct KeldoSession;

struct ZipMemoryBuffer {
  KeldoSession* session = nullptr;  // the allocator of the buffer
  std::uint8_t* base = nullptr;
  std::uint8_t* cursor = nullptr;
  void* writer = nullptr;  // the zip library's handles, kept for the archive
  void* reader = nullptr;
  std::uint32_t used = 0;      // end of the data
  std::uint32_t capacity = 0;  // bytes at base; those past `used` are zero
  std::uint32_t error = 0;
  std::FILE* file = nullptr;
  std::uint32_t fileFlag = 0;  // 1 while the archive lives in a disk file
  std::uint16_t openStatus = 0;  // the file service's answer when the disk file would not open
  std::uint16_t closeStatus = 0; // the system's reason when the disk file was not written whole
  bool discard = false;  // the disk file closes leaving the file it replaces as it was
};

// Fills the table; the caller sets its opaque value to the buffer.
void FillMemoryFileFuncs(zlib_filefunc_def* table);

voidpf ZipIoOpen(voidpf opaque, const char* fileName, int mode);
uLong ZipIoRead(voidpf opaque, voidpf stream, void* buf, uLong size);
uLong ZipIoWrite(voidpf opaque, voidpf stream, const void* buf, uLong size);
long ZipIoTell(voidpf opaque, voidpf stream);
// 0, or -1 for an unknown origin or a seek that fails.
long ZipIoSeek(voidpf opaque, voidpf stream, uLong offset, int origin);
int ZipIoClose(voidpf opaque, voidpf stream);
int ZipIoError(voidpf opaque, voidpf stream);

// Grows the memory buffer by `increase` bytes, zero-filled; false (and the
// buffer kept) when no memory can be had. Nothing happens in file mode.
bool ZipIoGrow(ZipMemoryBuffer* buffer, std::uint32_t increase);

}  // namespace vorta
