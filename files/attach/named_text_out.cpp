/*
 * Sends the blocks of one named session buffer out in their order: to an open file, a collection
 * hook, note items or one new attachment. Each walk starts FindNamedBufferBlock with null and then
 * passes the block just handled to get the next, so the buffer must keep its blocks while a walk
 * runs. Where a writer handles both, the block's tag picks between plain text and an attachment's
 * name. The charset writers share the session's ConvertText as scratch space, and the collection
 * hook is one pointer for the whole process.
 */
#include "files/attach/named_text_out.h"

#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>

#include "files/attach/attach_base64.h"
#include "files/attach/attachments.h"
#include "files/codecs/base64.h"
#include "files/disk/files_status.h"
#include "foundation/base/named_buffers.h"
#include "foundation/base/session.h"
#include "foundation/base/status.h"
#include "platform/store/core/item.h"
#include "platform/store/core/note.h"
#include "platform/text/converter.h"

namespace vorta {

namespace {

constexpr std::size_t kPiece = 4096;
// Source bytes converted at a time: four times as many fit the work buffer.
constexpr std::uint32_t kConvertPiece = 16000;

// The view borrows the block's bytes and ends at `used`, so no NUL is needed and none may be
// assumed.
std::string_view BlockText(const NamedBufferBlock* b) {
  return {reinterpret_cast<const char*>(b->data), b->used};
}
// A tagged block's attachment name: its text up to a NUL.
std::string AttachmentNameOf(const NamedBufferBlock* b) {
  const std::string_view text = BlockText(b);
  // Without a NUL, find gives npos and substr takes the whole block: "a.txt" with a NUL after it
  // and the bare five bytes both give "a.txt".
  return std::string(text.substr(0, text.find('\0')));
}

// Writes the text without its CR bytes; false on a short write.
bool WriteWithoutCr(std::FILE* file, std::string_view text) {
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
  // Text made only of CR bytes leaves nothing to write and still counts as success.
  return fill == 0 || std::fwrite(piece, 1, fill, file) == fill;
}

// The text without its single-byte CR characters, converted to the
// converter's set and appended to `out`. A multi-byte character is never
// cut: pieces end on whole characters.
Status ConvertWithoutCr(KeldoSession* session, const CharsetConverter& conv, std::string_view text,
                        std::string* out) {
  // CRs go first, by whole characters, so a 0x0D byte inside a multi-byte character stays.
  std::string plain;
  plain.reserve(text.size());
  for (std::size_t i = 0; i < text.size();) {
    const std::uint32_t len = TextCharLength(text.substr(i));
    if (!(len == 1 && text[i] == '\r')) plain.append(text.substr(i, len));
    i += len;
  }
  for (std::size_t at = 0; at < plain.size();) {
    std::size_t end = at;
    while (end < plain.size() && end - at < kConvertPiece) end += TextCharLength(std::string_view(plain).substr(end));
    // In, the room in ConvertText; out, the bytes produced. It is set anew for each piece because
    // the call changes it.
    std::uint32_t length = kConvertTextSize;
    if (CharsetConvert(conv, kConvFromPlatform, plain.data() + at, static_cast<std::uint32_t>(end - at),
                       session->ConvertText, &length) != st::kOk)
      return files_status::kBadArgument;
    // The next piece overwrites ConvertText, so its bytes are copied out now.
    out->append(session->ConvertText, length);
    at = end;
  }
  return st::kOk;
}

// Fills the pointer until a hook is installed, so CollectionActOnText can call it without a null
// test.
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
      // Only a failure is stored, so a block that succeeds leaves an earlier status standing, and
      // the walk goes on either way.
      if (s != st::kOk) result = s;
    } else if (!WriteWithoutCr(file, BlockText(b))) {
      result = files_status::kBadArgument;
    }
  }
  return result;
}

void InstallCollectionTextHook(CollectionTextFn fn) { gCollectionText = fn != nullptr ? fn : NoCollection; }

Status CollectionActOnText(void* collection, const char* text, std::uint32_t length) {
  return gCollectionText(collection, text, length);
}

Status PrintNamedText(KeldoSession* session, void* collection, const char* bufferName, int* printed) {
  if (session == nullptr || bufferName == nullptr) return files_status::kBadArgument;
  for (const NamedBufferBlock* b = FindNamedBufferBlock(session, bufferName, nullptr); b != nullptr;
       b = FindNamedBufferBlock(session, bufferName, b)) {
    if (b->used == 0) continue;
    const Status s = CollectionActOnText(collection, reinterpret_cast<const char*>(b->data), b->used);
    if (s != st::kOk) return s;
    // Never cleared here, so the caller sets it to 0 beforehand; it can be 1 although a later
    // block failed.
    if (printed != nullptr) *printed = 1;
  }
  return st::kOk;
}

Status WriteNamedTextToFileInCharset(KeldoSession* session, std::FILE* file, const char* bufferName,
                                     std::uint16_t charset) {
  if (session == nullptr || file == nullptr || bufferName == nullptr) return files_status::kBadArgument;
  CharsetConverter conv;
  if (CharsetConverterOpen(charset, &conv) != st::kOk) return files_status::kBadArgument;
  for (const NamedBufferBlock* b = FindNamedBufferBlock(session, bufferName, nullptr); b != nullptr;
       b = FindNamedBufferBlock(session, bufferName, b)) {
    if (b->tag != static_cast<std::uint16_t>(PieceTag::Text)) continue;
    std::string out;
    // A block is converted whole before it is written, so a failed conversion puts none of that
    // block in the file; earlier blocks are already there.
    if (ConvertWithoutCr(session, conv, BlockText(b), &out) != st::kOk ||
        std::fwrite(out.data(), 1, out.size(), file) != out.size())
      return files_status::kBadArgument;
  }
  return st::kOk;
}

Status WriteNamedTextToItems(KeldoSession* session, NoteHandle note, const char* itemName, const char* bufferName,
                             std::uint16_t charset) {
  if (session == nullptr || itemName == nullptr || bufferName == nullptr) return files_status::kBadArgument;
  CharsetConverter conv;
  // Opened before the delete, so that a charset without a converter leaves the old items in place.
  if (CharsetConverterOpen(charset, &conv) != st::kOk) return files_status::kBadArgument;
  const auto nameLength = static_cast<std::uint16_t>(std::strlen(itemName));
  Status result = ItemDelete(note, itemName, nameLength);
  // Having no old item is no failure; with no text blocks either, this is the status returned.
  if (result == st::kItemNotFound || result == st::kNotFound) result = st::kOk;
  // Signed and sealed: the items are stored encrypted once the note is
  // marked for encryption, also when that happens later.
  constexpr std::uint16_t flags = item_flag::kSign | item_flag::kSeal;
  for (const NamedBufferBlock* b = FindNamedBufferBlock(session, bufferName, nullptr); b != nullptr;
       b = FindNamedBufferBlock(session, bufferName, b)) {
    if (b->tag != static_cast<std::uint16_t>(PieceTag::Text)) continue;
    std::string out;
    result = ConvertWithoutCr(session, conv, BlockText(b), &out);
    if (result == st::kOk)
      result = ItemAppend(note, flags, itemName, nameLength, item_type::kText, out.data(),
                          static_cast<std::uint32_t>(out.size()));
  }
  return result & kStatusMask;
}

Status AttachNamedTextAsFile(KeldoSession* session, DbHandle db, NoteHandle target, NoteHandle source,
                             const char* fileName, const char* bufferName) {
  if (session == nullptr || fileName == nullptr || bufferName == nullptr) return files_status::kBadArgument;
  std::string content;
  for (const NamedBufferBlock* b = FindNamedBufferBlock(session, bufferName, nullptr); b != nullptr;
       b = FindNamedBufferBlock(session, bufferName, b)) {
    if (b->tag == static_cast<std::uint16_t>(PieceTag::Text)) {
      content.append(BlockText(b));
      continue;
    }
    const std::string name = AttachmentNameOf(b);
    std::uint8_t* bytes = nullptr;
    std::uint32_t length = 0;
    // The bytes come from malloc and are freed below. A failed read leaves the pointer null, and
    // returning then attaches nothing to the target.
    const Status s = ReadAttachmentToMemory(source, name.c_str(), &bytes, &length, false);
    if (s != st::kOk) return s & kStatusMask;
    if (b->tag == static_cast<std::uint16_t>(PieceTag::AttachmentText)) {
      content.append(reinterpret_cast<const char*>(bytes), length);
    } else if (length > 0) {
      const std::size_t at = content.size();
      // One extra byte for the NUL that Base64Encode puts after the text; the second resize cuts
      // it off. For 100 bytes, 136 digits and two CR LF make 140, the room is 141, and the content
      // grows by 140.
      const std::uint32_t room = Base64EncodedLength(length, base64_mode::kCrLf, 1) + 1;
      content.resize(at + room);
      content.resize(at + Base64Encode(content.data() + at, room, bytes, length, nullptr, base64_mode::kCrLf, 1));
    }
    std::free(bytes);
  }
  // Blocks that yield no bytes, such as empty attachments, count as an empty buffer.
  if (content.empty()) return st::kItemNotFound;
  return AttachBufferAsFile(db, target, fileName, content.data(), static_cast<std::uint32_t>(content.size()));
}

}  // namespace vorta
