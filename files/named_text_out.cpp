/*
 * Walks the blocks of a named buffer in order and sends each one to a file or to the installed
 * collection hook. FindNamedBufferBlock drives both walks: null asks for the first block, and the
 * block just handled asks for the one after it. Writing to a file goes on after a failed block and
 * returns a status at the end, while printing stops at the hook's first failure. The hook is one
 * variable for the whole process, not one per session.
 */
#include "files/named_text_out.h"

#include <string>
#include <string_view>

#include "files/attach_base64.h"
#include "files/base64.h"
#include "files/files_status.h"
#include "foundation/base/named_buffers.h"
#include "foundation/base/status.h"

namespace vorta {

namespace {

constexpr std::size_t kPiece = 4096;

std::string_view BlockText(const NamedBufferBlock* b) {
  return {reinterpret_cast<const char*>(b->data), b->used};
}
// A tagged block's attachment name: its text up to a NUL.
std::string AttachmentNameOf(const NamedBufferBlock* b) {
  const std::string_view text = BlockText(b);
  return std::string(text.substr(0, text.find('\0')));
}

// Writes the text without its CR bytes; false on a short write.
bool WriteWithoutCr(std::FILE* file, std::string_view text) {
  // Kept bytes gather on the stack so that fwrite runs once per 4,096 of them, not once per byte.
  // "a\r\nb" goes out as "a\nb"; a CR with no LF after it is dropped too.
  char piece[kPiece];
  std::size_t fill = 0;
  for (char c : text) {
    if (c == '\r') continue;
    piece[fill++] = c;
    if (fill == sizeof piece) {
      if (std::fwrite(piece, 1, fill, file) != fill) return false;
      fill = 0;
    }
  }
  return fill == 0 || std::fwrite(piece, 1, fill, file) == fill;
}

// The default hook. Installing null brings it back, so gCollectionText is never null and
// PrintNamedText calls it without a test.
Status NoCollection(void*, const char*, std::uint32_t) { return lib::kNotBuilt; }
CollectionTextFn gCollectionText = NoCollection;

}  // namespace

Status WriteNamedTextToFile(KeldoSession* session, NoteHandle note, std::FILE* file, const char* bufferName) {
  if (session == nullptr || file == nullptr || bufferName == nullptr) return files_status::kBadArgument;
  Status result = st::kOk;
  for (const NamedBufferBlock* b = FindNamedBufferBlock(session, bufferName, nullptr); b != nullptr;
       b = FindNamedBufferBlock(session, bufferName, b)) {
    if (b->tag == static_cast<std::uint16_t>(PieceTag::AttachmentText)) {
      result = ExtractAttachmentAsText(note, AttachmentNameOf(b).c_str(), nullptr, file) & kStatusMask;
    } else if (b->tag == static_cast<std::uint16_t>(PieceTag::AttachmentBase64)) {
      std::uint32_t count = 0;
      const Status s = AttachmentToBase64(session, note, nullptr, 0, AttachmentNameOf(b).c_str(), nullptr, file,
                                          base64_mode::kLf, &count);
      if (s != st::kOk) result = s;
    } else if (!WriteWithoutCr(file, BlockText(b))) {
      result = files_status::kBadArgument;
    }
  }
  return result;
}

void InstallCollectionTextHook(CollectionTextFn fn) { gCollectionText = fn != nullptr ? fn : NoCollection; }

Status PrintNamedText(KeldoSession* session, void* collection, const char* bufferName, int* printed) {
  if (session == nullptr || bufferName == nullptr) return files_status::kBadArgument;
  for (const NamedBufferBlock* b = FindNamedBufferBlock(session, bufferName, nullptr); b != nullptr;
       b = FindNamedBufferBlock(session, bufferName, b)) {
    if (b->used == 0) continue;
    const Status s = gCollectionText(collection, reinterpret_cast<const char*>(b->data), b->used);
    if (s != st::kOk) return s;
    // Only ever set to 1, never cleared here: the caller zeroes it before the call.
    if (printed != nullptr) *printed = 1;
  }
  return st::kOk;
}

}  // namespace vorta
