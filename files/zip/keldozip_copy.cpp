// Copying the entries of one archive (opened for reading) into another
// being written. The two must be separate storages: opening a writer frees
// the buffer that a reader of the same storage reads from.
#include <minizip/unzip.h>

#include <cstdlib>
#include <cstring>

#include "files/zip/zipstor.h"
#include "foundation/base/charsets.h"
#include "platform/text/ascii_case.h"
#include "platform/text/charset_ids.h"

namespace vorta {

namespace {
constexpr std::uint32_t kZipCopyPiece = 8192;
constexpr std::size_t kZipEntryNameCap = 256;
constexpr char kSwitchEntry[] = "content.xml";

struct FreePieceOnExit {
  void* block;
  ~FreePieceOnExit() { std::free(block); }
};

// One entry, in pieces of up to 8,192 bytes, then an empty closing piece.
// A stored entry stays stored, so a copied "mimetype" keeps its form.
ZipStatus CopyCurrent(unzFile reader, ZipStorage* target, const char* name, bool stored, std::uint8_t* piece) {
  int r = unzOpenCurrentFile(reader);
  if (r != UNZ_OK) return r;
  bool first = true;
  ZipStatus status = 0;
  while ((r = unzReadCurrentFile(reader, piece, kZipCopyPiece)) > 0) {
    status = ZipAddFile(target, name, piece, static_cast<std::uint32_t>(r), first, false, stored);
    first = false;
    if (status < 0) break;
  }
  const int closed = unzCloseCurrentFile(reader);
  if (status < 0) return status;
  if (r < 0) return r;
  status = ZipAddFile(target, name, piece, 0, first, true, stored);
  return status != 0 ? status : closed;
}
}  // namespace

ZipStatus ZipCopyEntries(ZipStorage* source, ZipStorage* target, bool copyBeforeContent) {
  if (source == nullptr || target == nullptr || source == target || source->io.reader == nullptr ||
      target->io.writer == nullptr)
    return kZipBadArgument;
  auto* piece = static_cast<std::uint8_t*>(std::malloc(kZipCopyPiece));
  if (piece == nullptr) return kZipBadArgument;
  FreePieceOnExit freePiece{piece};
  unzFile reader = source->io.reader;
  bool copying = copyBeforeContent;
  for (int r = unzGoToFirstFile(reader); r == UNZ_OK; r = unzGoToNextFile(reader)) {
    unz_file_info info{};
    char name[kZipEntryNameCap];
    r = unzGetCurrentFileInfo(reader, &info, name, sizeof name, nullptr, 0, nullptr, 0);
    if (r != UNZ_OK) return r;
    // A name the buffer cannot hold whole would be copied under another name.
    if (info.size_filename >= sizeof name) return kZipBadArgument;
    name[info.size_filename] = '\0';
    if (AsciiEqualNoCase(name, kSwitchEntry)) {
      copying = !copying;
      continue;
    }
    if (!copying || name[0] == '\0') continue;
    // The writer takes platform text: a UTF-8 name goes back to it first.
    char platformName[kZipEntryNameCap];
    if ((info.flag & kZipUtf8NameFlag) != 0)
      ConvertFromCharset(target->io.session, name, kWholeText, platformName, sizeof platformName, kCharsetUtf8);
    const ZipStatus s = CopyCurrent(reader, target, (info.flag & kZipUtf8NameFlag) != 0 ? platformName : name,
                                    info.compression_method == 0, piece);
    if (s != 0) return s;
  }
  return 0;
}

}  // namespace vorta
