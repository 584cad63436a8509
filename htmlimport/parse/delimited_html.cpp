/*
 * Walks an item's record chain once and rewrites the text records that delimited stretches touch.
 * One Walk carries the state from record to record, since a stretch or a region may open in one
 * record and close in a later one. For each text record, Rebuild makes the new text and notes
 * which region records are needed around it; the main loop then links an end record before,
 * replaces the text, and links a begin record after. The walk resumes behind whatever was added,
 * so its own output is not read again.
 */
#include "htmlimport/parse/delimited_html.h"

#include <cstring>
#include <new>
#include <string>
#include <string_view>

#include "foundation/base/le_bytes.h"
#include "foundation/base/status.h"
#include "htmlimport/context/import_context.h"
#include "platform/text/platform_set.h"
#include "richtext/records/chain/core/record_chain.h"
#include "richtext/records/chain/core/signatures.h"
#include "richtext/records/chain/writer/record_writer.h"

namespace vorta {

namespace {

constexpr std::uint32_t kHeader = kTextRunHeader;
// The longest record the item can store back.
constexpr std::uint32_t kPieceText = kMaxMemoryRecord - kHeader;
constexpr char kOpenComment[] = "<!-- -->";

// The two views point into the context's strings, which must outlive the walk. reopenOwed is set
// from the moment a stretch cuts a region until the stretch closes or the region's own end record
// arrives.
struct Walk {
  std::string_view start;
  std::string_view end;
  bool inSpan = false;
  bool spanStart = false;
  bool inRegion = false;
  bool reopenOwed = false;
};

// What one text record needs around it once rebuilt.
struct RecordEdits {
  std::string text;
  bool changed = false;
  bool endBefore = false;
  bool beginAfter = false;
};

// Text held in the node's extra wins over the record's own bytes. The view borrows the node's
// memory and is dead once ReplaceText has run.
std::string_view RecordText(const RecordNode* node) {
  if (const auto* extra = static_cast<const TextRunExtra*>(node->extra); extra != nullptr && extra->text != nullptr)
    return {extra->text, extra->textLength};
  if (node->data == nullptr || node->length <= kHeader) return {};
  return {reinterpret_cast<const char*>(node->data) + kHeader, node->length - kHeader};
}

// Needs pos to be no greater than the text's size, or the unsigned subtraction wraps.
bool At(std::string_view text, std::size_t pos, std::string_view what) {
  return what.size() <= text.size() - pos && text.compare(pos, what.size(), what) == 0;
}

void AppendEscaped(std::string* out, char c) {
  switch (c) {
    case '&': out->append("&amp;"); break;
    case '<': out->append("&lt;"); break;
    case '>': out->append("&gt;"); break;
    case '"': out->append("&quot;"); break;
    default: out->push_back(c);
  }
}

// A stretch opens here. Inside a region the region is closed before the
// record, unless this record itself reopened it after an earlier stretch.
void OpenSpan(Walk* w, RecordEdits* e) {
  if (w->inRegion) {
    // With two stretches in one record of a region, the first asks for an end before and a begin
    // after. The second cancels that begin and its own close asks for it again, so the record gets
    // one pair, not two.
    if (e->beginAfter) e->beginAfter = false;
    else e->endBefore = true;
    w->inRegion = false;
    w->reopenOwed = true;
  }
  e->text.push_back('[');
  w->inSpan = true;
  w->spanStart = true;
  e->changed = true;
}

void CloseSpan(Walk* w, RecordEdits* e) {
  e->text.push_back(']');
  w->inSpan = false;
  w->spanStart = false;
  e->changed = true;
  // A stretch that opened outside a region owes nothing and adds no begin record.
  if (w->reopenOwed) {
    e->beginAfter = true;
    w->reopenOwed = false;
    w->inRegion = true;
  }
}

// With delimiters {{ and }}, the text a{{b}}c becomes a[ then kOpenComment then b]c. Text outside
// a stretch is copied unchanged; if no stretch touches the record, changed stays false and the
// caller drops the copy.
void Rebuild(Walk* w, std::string_view text, RecordEdits* e) {
  e->text.reserve(text.size() + 16);
  std::size_t pos = 0;
  while (pos < text.size()) {
    if (!w->inSpan) {
      if (At(text, pos, w->start)) {
        OpenSpan(w, e);
        pos += w->start.size();
      } else {
        e->text.push_back(text[pos++]);
      }
      continue;
    }
    if (w->spanStart && text[pos] != '<') e->text.append(kOpenComment);
    if (At(text, pos, w->end)) {
      CloseSpan(w, e);
      pos += w->end.size();
      continue;
    }
    const std::uint32_t length = TextCharLength(text.substr(pos));
    w->spanStart = false;
    e->changed = true;
    // A multi-byte character is copied whole, so a byte inside it that equals a markup character
    // is not escaped.
    if (length >= 2) {
      e->text.append(text.substr(pos, length));
      pos += length;
      continue;
    }
    // A second start delimiter ends the stretch that was never closed; the
    // delimiter itself is read again outside it.
    if (At(text, pos, w->start.substr(0, std::min(w->start.size(), w->end.size())))) {
      CloseSpan(w, e);
      continue;
    }
    AppendEscaped(&e->text, text[pos++]);
  }
}

RecordNode* NewRecord(std::uint16_t signature, const std::uint8_t* header, std::string_view text) {
  RecordNode* node = AllocRecordNode();
  if (node == nullptr) return nullptr;
  const std::uint32_t length = static_cast<std::uint32_t>(kHeader + text.size());
  // The buffer is padded to an even size with a zero byte, while the stored length stays exact:
  // length 13 allocates 14.
  auto* data = new (std::nothrow) std::uint8_t[length + (length & 1u)]();
  if (data == nullptr) {
    FreeRecordNode(nullptr, node);
    return nullptr;
  }
  if (header != nullptr) std::memcpy(data, header, kHeader);
  // Written after the header copy, so that the old record's length does not survive in the new
  // one.
  PutU16(data, 0, signature);
  PutU16(data, 2, static_cast<std::uint16_t>(length));
  if (!text.empty()) std::memcpy(data + kHeader, text.data(), text.size());
  node->signature = signature;
  node->length = length;
  node->flags = NodeOwnsData;
  node->data = data;
  return node;
}

void LinkBefore(ParsedItem* item, RecordNode* node, RecordNode* added) {
  InsertRecordNodeBefore(node, added);
  if (item->firstRecord == node) item->firstRecord = added;
}

void LinkAfter(ParsedItem* item, RecordNode* node, RecordNode* added) {
  InsertRecordNodeAfter(node, added);
  if (item->lastRecord == node) item->lastRecord = added;
}

// The node takes the first piece of the new text; further pieces follow
// it as records of the same header. Returns the last record of the text.
RecordNode* ReplaceText(ParsedItem* item, RecordNode* node, std::string_view text, Status* status) {
  std::uint8_t header[kHeader] = {};
  // Saved first, because the node's data may be deleted below while later pieces still need the
  // header.
  std::memcpy(header, node->data, kHeader);
  const std::string_view first = text.substr(0, kPieceText);
  RecordNode* fresh = NewRecord(node->signature, header, first);
  if (fresh == nullptr) {
    *status = lib::kNoMemory;
    return node;
  }
  // RecordText prefers the extra, so leaving it would keep the old text in force.
  DropNodeExtra(node);
  // Data lying directly behind the node is no allocation of its own and must not be deleted.
  const bool inlineData = node->data == reinterpret_cast<std::uint8_t*>(node + 1);
  if ((node->flags & NodeOwnsData) != 0 && !inlineData) delete[] node->data;
  node->data = fresh->data;
  node->length = fresh->length;
  node->flags |= NodeOwnsData;
  // The buffer now belongs to the node; clearing pointer and flags keeps FreeRecordNode from
  // releasing it.
  fresh->data = nullptr;
  fresh->flags = 0;
  FreeRecordNode(nullptr, fresh);
  RecordNode* last = node;
  for (std::size_t at = first.size(); at < text.size(); at += kPieceText) {
    RecordNode* piece = NewRecord(node->signature, header, text.substr(at, kPieceText));
    if (piece == nullptr) {
      *status = lib::kNoMemory;
      return last;
    }
    LinkAfter(item, last, piece);
    last = piece;
  }
  return last;
}

}  // namespace

Status MarkDelimitedTextAsHtml(ParsedItem* item, ImportHtmlContext* context) {
  // An empty start delimiter would match without advancing, and Rebuild could loop for ever.
  if (item == nullptr || context == nullptr || context->passthruStart == nullptr || context->passthruEnd == nullptr ||
      context->passthruStart[0] == '\0' || context->passthruEnd[0] == '\0')
    return 0;
  Walk w;
  w.start = context->passthruStart;
  w.end = context->passthruEnd;
  Status status = 0;
  for (RecordNode* node = NextRecord(item, nullptr); node != nullptr && status == 0; node = NextRecord(item, node)) {
    if (node->signature == SigHtmlBegin) {
      w.inRegion = true;
      continue;
    }
    if (node->signature == SigHtmlEnd) {
      // The region a stretch cut ends here anyway: it owes no reopening.
      w.inRegion = false;
      w.reopenOwed = false;
      continue;
    }
    // ReplaceText copies a full header from the data, so shorter records are passed over.
    if (node->signature != SigTextRun || node->data == nullptr || node->length < kHeader) continue;
    const std::string_view text = RecordText(node);
    // Too short to hold a start delimiter; inside a stretch even one character must still be
    // escaped.
    if (!w.inSpan && text.size() < w.start.size()) continue;
    RecordEdits edits;
    Rebuild(&w, text, &edits);
    if (!edits.changed) continue;
    if (edits.endBefore) {
      RecordNode* end = NewRecord(SigHtmlEnd, nullptr, {});
      if (end == nullptr) return lib::kNoMemory;
      LinkBefore(item, node, end);
    }
    RecordNode* last = ReplaceText(item, node, edits.text, &status);
    if (edits.beginAfter && status == 0) {
      RecordNode* begin = NewRecord(SigHtmlBegin, nullptr, {});
      if (begin == nullptr) return lib::kNoMemory;
      LinkAfter(item, last, begin);
      last = begin;
    }
    // Continues after the last added record; reading the pieces again could escape their text
    // twice.
    node = last;
  }
  return status;
}

}  // namespace vorta
