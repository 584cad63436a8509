/*
 * Puts a C stream that converts line ends over another C stream, which serves as the cookie:
 * reads, writes, seeks and the close are passed on to it. Offsets are therefore the underlying
 * stream's, with each CR LF counted as two bytes.
 */
#include "platform/os/text_stream.h"

#include <sys/types.h>

#include <cstring>

namespace vorta {
namespace {

// CR LF becomes LF: the text between carriage returns moves down a piece
// at a time.
ssize_t TextRead(void* cookie, char* buf, size_t size) {
  auto* f = static_cast<std::FILE*>(cookie);
  size_t n = std::fread(buf, 1, size, f);
  if (n == 0) return std::ferror(f) ? -1 : 0;
  size_t out = 0;
  for (size_t i = 0; i < n;) {
    const auto* cr = static_cast<const char*>(std::memchr(buf + i, '\r', n - i));
    const size_t end = cr != nullptr ? static_cast<size_t>(cr - buf) : n;
    if (out != i) std::memmove(buf + out, buf + i, end - i);
    out += end - i;
    if (cr == nullptr) break;
    i = end + 1;
    if (i < n) {
      // A CR without an LF after it is kept; before an LF it is dropped, and the next round moves
      // the LF down. "a\r\nb" thus comes out as 3 bytes.
      if (buf[i] != '\n') buf[out++] = '\r';
      continue;
    }
    // A CR at the end of the block: look at the next byte.
    char c = '\r';
    // An LF here is consumed with its CR, so the pair is not split between two reads; another byte
    // goes back for the next read.
    const int next = std::fgetc(f);
    if (next == '\n')
      c = '\n';
    else if (next != EOF)
      std::ungetc(next, f);
    buf[out++] = c;
  }
  return static_cast<ssize_t>(out);
}

ssize_t TextWrite(void* cookie, const char* buf, size_t size) {
  auto* f = static_cast<std::FILE*>(cookie);
  char block[4096];
  size_t used = 0;
  for (size_t i = 0; i < size; ++i) {
    if (used + 2 > sizeof block) {
      if (std::fwrite(block, 1, used, f) != used) return -1;
      used = 0;
    }
    if (buf[i] == '\n') block[used++] = '\r';
    block[used++] = buf[i];
  }
  if (used != 0 && std::fwrite(block, 1, used, f) != used) return -1;
  return static_cast<ssize_t>(size);
}

int TextSeek(void* cookie, off64_t* pos, int whence) {
  auto* f = static_cast<std::FILE*>(cookie);
  if (fseeko(f, *pos, whence) != 0) return -1;
  *pos = ftello(f);
  return 0;
}

int TextClose(void* cookie) { return std::fclose(static_cast<std::FILE*>(cookie)); }

}  // namespace

std::FILE* OpenTextStream(std::FILE* raw, const char* mode) {
  cookie_io_functions_t io{TextRead, TextWrite, TextSeek, TextClose};
  return fopencookie(raw, mode, io);
}

}  // namespace vorta
