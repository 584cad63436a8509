// Write-back of an item kept as MIME: its part values, HTML parts rebuilt
// from the attached node trees.
#include <cstdio>
#include <cstring>
#include <string_view>

#include "foundation/base/le_bytes.h"
#include "foundation/base/logging.h"
#include "foundation/base/session.h"
#include "platform/core/memory.h"
#include "platform/ods/ods.h"
#include "platform/store/content/attach.h"
#include "platform/text/ascii_case.h"
#include "richtext/records/chain/hooks/printer_hooks.h"
#include "richtext/records/chain/writeback/item_replace.h"
#include "richtext/records/chain/writeback/write_back.h"

namespace vorta {

namespace {

constexpr std::uint16_t kMimePartType = 25;
// RebuildHtmlPart sets or clears both bits together, in the flags at byte 4 of the memory form.
constexpr std::uint32_t kBodyInFile = 0x4 | 0x8;
constexpr std::size_t kStatusTextLimit = 1024;

// A part value is the type word, the structure (fixed bytes), the boundary, the headers, then the
// body. The lengths may be used as offsets into the segment only when valid is set.
struct PartLayout {
  std::uint8_t memory[24] = {};  // the MIME part structure in memory form
  std::uint32_t fixed = 0;       // its stored length
  std::uint16_t boundary = 0;
  std::uint16_t headers = 0;
  bool valid = false;
};

PartLayout ReadPart(const StorageSegment& segment) {
  PartLayout part;
  part.fixed = OdsLength(ods::kMimePart);
  if (segment.data == nullptr || segment.length < 2 + part.fixed) return part;
  std::span<const std::uint8_t> stored(segment.data + 2, segment.length - 2);
  if (OdsReadBounded(stored, ods::kMimePart, part.memory, 1) != 0) return part;
  part.boundary = GetU16(part.memory, 12);
  part.headers = GetU16(part.memory, 14);
  // Added up in 32 bits, so two large 16-bit lengths cannot wrap. If fixed is 20, boundary 30 and
  // headers 100, the segment needs at least 152 bytes.
  part.valid = 2 + part.fixed + part.boundary + part.headers <= segment.length;
  return part;
}

bool NamesHtml(const std::uint8_t* headers, std::uint16_t length) {
  const std::string_view text(reinterpret_cast<const char*>(headers), length);
  // Tries every offset of the whole header block, not just one header's value. The text is counted
  // and needs no terminating zero.
  for (std::size_t at = 0; at < text.size(); ++at)
    if (AsciiStartsWithNoCase(text.substr(at), "text/html") || AsciiStartsWithNoCase(text.substr(at), "text/xhtml"))
      return true;
  return false;
}

// Rebuilds an HTML part: type word, structure, boundary and headers as
// they were, then the body printed from the attached trees.
Status RebuildHtmlPart(ParsedItem* parsed, ItemBase* item, const StorageSegment& segment, PartLayout& part,
                       ItemReplacement& replacement) {
  // The body is printed behind this gap first; the gap is filled afterwards, because the flags and
  // the length in the structure are known only after printing.
  const std::uint32_t prefix = 2 + part.fixed + part.boundary + part.headers;
  if (prefix >= kMimeRebuildBlock) return st::kTooLarge;
  MemOwner handle;
  Status status = MemAlloc(kMemTypeDefault, kMimeRebuildBlock, handle.out());
  if (status != 0) return status;
  MemLockGuard lock(handle.get());
  auto* block = lock.as<std::uint8_t>();
  if (block == nullptr) return st::kBadHandle;

  PrinterSink sink;
  sink.outputEncoding = CleanerOutputEncoding();
  // The sink gets what the prefix leaves: with a prefix of 152 bytes, 63,206 of the block's
  // 63,358.
  OpenOutputToBuffer(&sink, reinterpret_cast<char*>(block + prefix), kMimeRebuildBlock - prefix);
  KeldoSession* session = item->session;
  if (session != nullptr && session->ConvertText[0] != '\0') sink.pendingText = session->ConvertText;
  for (HtmlNode* tree = parsed->htmlTrees; tree != nullptr && sink.status == 0; tree = NextHtmlTree(tree))
    PPrintXMLTree(&sink, 0, 0, parsed->htmlTreeContext, tree);
  // Nothing has been appended for this part yet, so only the sink's temporary file has to go. It
  // is closed before it is removed, as some platforms refuse to remove an open file.
  if (sink.status != 0) {
    if (sink.file != nullptr) std::fclose(sink.file);
    if (sink.tempPath[0] != '\0') std::remove(sink.tempPath);
    return sink.status;
  }

  std::uint32_t flags = GetU32(part.memory, 4);
  if (sink.file != nullptr) {
    // AttachFile gets the file by its path, so buffered output must be on disk first. The
    // temporary file goes whether attaching worked or not, and a failure returns before the part
    // is appended.
    std::fflush(sink.file);
    std::fclose(sink.file);
    if (sink.fileName[0] != '\0')
      status = AttachFile(parsed->noteHandle, "$FILE", 5, sink.tempPath, sink.fileName, 0x0900);
    if (sink.tempPath[0] != '\0') std::remove(sink.tempPath);
    if (status != 0) return status;
    flags |= kBodyInFile;
  } else {
    flags &= ~kBodyInFile;
  }
  const std::uint32_t printed = sink.written;
  PutU32(part.memory, 4, flags);
  // This word counts boundary, body and headers, but neither the structure nor the pad byte: 30 +
  // 501 + 100 gives 631.
  PutU16(part.memory, 10, static_cast<std::uint16_t>(part.boundary + printed + part.headers));
  std::memcpy(block, segment.data, 2);
  // The structure is written anew, as its flags and length changed; boundary and headers are
  // copied from the segment unchanged.
  std::span<std::uint8_t> out(block + 2, part.fixed);
  if (Status s = OdsWriteBounded(ods::kMimePart, out, part.memory, 1); s != 0) return s;
  std::memcpy(block + 2 + part.fixed, segment.data + 2 + part.fixed, part.boundary + part.headers);
  // An odd length gets a zero byte: a prefix of 152 and 501 printed bytes make 653, padded to 654.
  // Append then takes 652, since the type word is passed as its own argument.
  std::uint32_t valueLength = prefix + printed;
  if ((valueLength & 1u) != 0 && valueLength < kMimeRebuildBlock) block[valueLength++] = 0;
  return replacement.Append(kMimePartType, block + 2, valueLength - 2);
}

}  // namespace

// Reads item and its session without a null test: WriteRecordChainToItem comes here only with an
// item that has a state.
Status WriteMimeParts(ParsedItem* parsed, ItemBase* item) {
  ItemReplacement replacement;
  Status status = replacement.Begin(parsed->noteHandle, parsed->itemName);
  if (status != 0) return status;
  // The chain's own cursor walks the segments. The first failing part ends the loop, and the
  // cursor is reset to null after it on either outcome.
  for (parsed->currentSegment = parsed->firstSegment; parsed->currentSegment != nullptr && status == 0;
       parsed->currentSegment = parsed->currentSegment->next) {
    const StorageSegment& segment = *parsed->currentSegment;
    // Without a whole type word there is no value to append, so the segment yields no new item.
    if (segment.data == nullptr || segment.length < 2) continue;
    PartLayout part = ReadPart(segment);
    const bool html = part.valid && NamesHtml(segment.data + 2 + part.fixed + part.boundary, part.headers);
    // Without attached trees there is nothing to rebuild from: the part's
    // own body stays.
    if (html && parsed->htmlTrees != nullptr) status = RebuildHtmlPart(parsed, item, segment, part, replacement);
    else status = replacement.Append(kMimePartType, segment.data + 2, segment.length - 2);
  }
  parsed->currentSegment = nullptr;
  // Keep was not called, so every old item goes. A failed delete is returned without a rollback:
  // some old items may be gone already, and the new ones are complete.
  if (status == 0) return replacement.Commit();
  replacement.Rollback();
  if (item->session != nullptr) {
    StatusText(status, item->session->OptionText, kStatusTextLimit);
    LogMessage(item->session->OptionText);
  }
  return status;
}

}  // namespace vorta
