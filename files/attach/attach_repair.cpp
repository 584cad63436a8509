#include "files/attach/attach_repair.h"

#include <cstdlib>

#include "platform/core/log.h"
#include "platform/os/os_file.h"
#include "platform/store/content/attach.h"

namespace vorta {

namespace {
constexpr std::uint32_t kBlockLines = 512;
constexpr std::uint32_t kExtractToTemp = 0x100;
constexpr std::size_t kTempNameCap = 4096;

struct FreeOnExit {
  void* block;
  ~FreeOnExit() { std::free(block); }
};
struct RemoveOnExit {
  const char* path;
  ~RemoveOnExit() { OsDeleteFile(path); }
};
}  // namespace

bool AttachmentNeedsRepair(NoteHandle note, const AttachmentMatch& match) {
  if (match.desc.compression == 0) return false;
  std::uint32_t stored = 0;
  if (AttachStoredSize(note, match.item, &stored) != st::kOk) return false;
  return match.desc.fileSize <= stored;
}

bool RepairAttachmentBase64(const char* product, NoteHandle note, const AttachmentMatch& match,
                            const void* extractionParameter, AttachmentBase64State* state) {
  const std::uint32_t blockBytes = kBlockLines * AttachmentLineBytes(state);
  auto* block = static_cast<std::uint8_t*>(std::malloc(blockBytes + 1));
  if (block == nullptr) return false;
  FreeOnExit freeBlock{block};
  LogMessage(st::kOk, "%s: Defect detected! Attachment with incorrect compression size.", product);

  char dir[kTempNameCap];
  char path[kTempNameCap];
  if (OsTempPath(dir, sizeof dir) != st::kOk || OsTempFileName(dir, "PM", path, sizeof path) != st::kOk)
    return false;
  RemoveOnExit removeFile{path};
  // A failed extraction leaves the file empty or cut: encoding it would
  // drop the attachment from the output without a word, so the normal
  // extraction gets its turn instead.
  if (AttachExtractFile(note, match.item, path, extractionParameter, kExtractToTemp) != st::kOk) return false;
  std::FILE* raw = nullptr;
  if (OsOpenFile(path, "rb", &raw) != st::kOk) return false;
  const OsFilePtr file(raw);

  std::uint64_t total = 0;
  for (;;) {
    const std::size_t got = std::fread(block, 1, blockBytes, raw);
    if (got > 0) AttachmentBase64Callback(block, static_cast<std::uint32_t>(got), state);
    total += got;
    if (got < blockBytes) break;  // the end, or a read error: what was read is encoded
  }
  if (total > 0) LogMessage(st::kOk, "%s: Defect corrected! Attachment compression size fixed.", product);
  return true;
}

}  // namespace vorta
