// One source record of an inserted body into the run's output, changed so
// that it means the same in the target.
#include <algorithm>
#include <cstring>
#include <string>

#include "foundation/base/le_bytes.h"
#include "foundation/base/logging.h"
#include "foundation/data/link_refs.h"
#include "foundation/elements/properties/record_signatures.h"
#include "platform/store/content/attach.h"
#include "richtext/chunk/runner/chunk_opcodes.h"
#include "richtext/engine/records/record_kinds.h"
#include "richtext/engine/records/record_layout.h"
#include "richtext/engine/insert/body_records.h"
#include "richtext/engine/walk/body_insert.h"
#include "richtext/engine/walk/insert_steps.h"
#include "richtext/engine/walk/op_records.h"
#include "richtext/records/chain/core/item_state.h"
#include "richtext/records/chain/core/record_chain.h"
#include "richtext/records/chain/core/signatures.h"
#include "richtext/records/chain/writeback/deferred_write.h"
#include "richtext/records/chain/writeback/record_session.h"
#include "richtext/records/chain/writer/record_writer.h"
#include "richtext/records/para/pab_definition.h"
#include "richtext/records/scan/scan_signatures.h"
#include "script/classes/error_table.h"

namespace vorta {

namespace {

// Takes the records of an inserted body one at a time and writes each to the target, adapted where
// it refers to something of the source. InsertElementRecord is the entry: it applies the window,
// then sends the record to the first step that claims it, and writes it unchanged if none does.
// Paragraph definition ids are shared through insertion.pabMap, which WriteDefinition and
// WriteReference fill and MappedPabId reads, so a definition is normally handled before the
// records that name it. Links by index are replaced by the link data itself, and objects named by
// a record are copied after the record has been written.
constexpr std::uint32_t kDocLinkByIndexFixed = 6;  // header and index word
constexpr std::uint32_t kLinkHotspotFixed = kResourceReferenceFixed;
constexpr std::uint32_t kResourceLinkInline = 0x2;  // the link data is in the record
constexpr std::uint32_t kOleObjectFixed = 20;
constexpr std::uint32_t kOleNameLength = 14;
constexpr std::uint16_t kFileHotspot = 4;
constexpr std::uint16_t kFileHotspot2 = 10;
constexpr std::uint16_t kListIndent = 480;  // twips a list paragraph in a cell is indented by

bool IsLinkHotspotForm(std::uint16_t signature) {
  return signature == SigLinkAction || signature == 0xFF71 || signature == 0xFF78 || signature == 0xFF5A;
}

bool UsesFormLinks(std::uint16_t code) {
  return code == op::kAppendFormBody || code == op::kAppendPageBody || code == op::kAppendSubformBody ||
         code == op::kAppendRenderedNote;
}

Status Write(BodyInsertion& insertion, const std::uint8_t* record, std::uint16_t signature, std::uint32_t length) {
  return AppendRecord(record, signature, length, &insertion.state->writer);
}

std::uint32_t Even(std::uint32_t length) { return length + (length & 1u); }

// Keeps one pair per source id. When the source defines an id again, the new target replaces the
// old one, and later references follow the latest definition.
void MapPab(BodyInsertion& insertion, std::uint16_t from, std::uint16_t to) {
  for (auto& pair : insertion.pabMap) {
    if (pair.first == from) {
      pair.second = to;
      return;
    }
  }
  insertion.pabMap.emplace_back(from, to);
}

// The id of a definition of the target's own records equal to `pab` (tabs
// aside), or 0.
std::uint16_t EqualTargetPab(const BodyInsertion& insertion, const std::uint8_t* pab, std::uint32_t length) {
  const ParsedItem* target = insertion.state->records;
  if (target == nullptr) return 0;
  // Both sides are limited to kPabMemorySize before they are parsed, so a longer record is
  // compared by its leading part only.
  const PabDefinition wanted = PabFromBytes(pab, std::min<std::uint32_t>(length, kPabMemorySize));
  for (const RecordNode* n = target->firstRecord; n != nullptr; n = n->next) {
    if (n->signature != SigPabDefinition) continue;
    const PabDefinition candidate = PabFromBytes(n->data, std::min<std::uint32_t>(n->length, kPabMemorySize));
    if (PabEqualIgnoringTabs(candidate, wanted, true, false)) return candidate.Id;
  }
  return 0;
}

// The source's definition of `id`, walking back from the current record.
const RecordNode* SourcePabBefore(const BodyInsertion& insertion, std::uint16_t id) {
  // The nearest earlier definition wins, which matters when an id is defined more than once. The
  // length test guarantees that the id at bytes 4 and 5 is present.
  for (const RecordNode* n = insertion.current; n != nullptr; n = n->previous)
    if (n->signature == SigPabDefinition && n->length >= 6 && GetU16(n->data, 4) == id) return n;
  return nullptr;
}

// A definition copied into a table cell of the target takes the cell's
// margins; a list paragraph sits 480 twips further in, so that its bullet
// or number stays inside the cell. Tables of the source keep their own.
void TakeCellMargins(const BodyInsertion& insertion, std::uint8_t copy[kPabMemorySize], std::uint32_t length) {
  const RecordWriter& w = insertion.state->writer;
  // The depth is checked against both ends of its range before it is used as an index into the
  // writer's per-depth arrays.
  if (insertion.tableDepth != 0 || !IsCopyingOperation(insertion.state) || w.tableDepth < 0 ||
      w.tableDepth >= kWriterDepths)
    return;
  const int d = w.tableDepth;
  if (w.inTable[d] == 0) return;
  PabDefinition pab = PabFromBytes(copy, length);
  const auto left = static_cast<std::uint16_t>(w.cellLeft[d] + w.tableLeft[d]);
  // With a table left of 1440 and a cell left of 200, an ordinary paragraph starts at 1640 and a
  // list paragraph at 2120, for the first line and the following ones alike.
  const std::uint16_t indent = (pab.Flags & pab_flag::ListBits) != 0 ? kListIndent : 0;
  pab.LeftMargin = static_cast<std::uint16_t>(left + indent);
  pab.LeftMarginFirst = static_cast<std::uint16_t>(left + indent);
  // A cell without a right edge leaves the record's right margin.
  if (w.cellRight[d] > w.tableLeft[d]) pab.RightMargin = static_cast<std::uint16_t>(w.cellRight[d] - w.tableLeft[d]);
  std::uint8_t full[kPabLengthFull];
  PabToBytes(pab, full);
  // Only `length` bytes go back, so a short definition keeps its size and the caller's buffer is
  // not written beyond the record.
  std::memcpy(copy, full, length);
}

Status WriteDefinition(const std::uint8_t* data, std::uint32_t length, BodyInsertion& insertion) {
  // Zero-filled, so that the id at bytes 4 and 5 can be read and written even if the record is
  // shorter than that.
  std::uint8_t copy[kPabMemorySize] = {};
  const std::uint32_t n = std::min<std::uint32_t>(length, kPabMemorySize);
  std::memcpy(copy, data, n);
  // Margins are changed before the search for an equal definition, because the target must be
  // compared with what would be written, not with the source's version.
  TakeCellMargins(insertion, copy, n);
  // Without renumbering the definition keeps its id.
  if (insertion.offset == 0) return Write(insertion, copy, SigPabDefinition, n);
  const std::uint16_t id = GetU16(copy, 4);
  // An equal definition lends its id; otherwise the id is shifted. With offset 20, source id 5
  // becomes 25, or 3 if the target's definition 3 is equal. The pair is recorded so that later
  // references to 5 are translated the same way.
  std::uint16_t to = EqualTargetPab(insertion, copy, n);
  if (to == 0) to = static_cast<std::uint16_t>(id + insertion.offset);
  MapPab(insertion, id, to);
  PutU16(copy, 4, to);
  return Write(insertion, copy, SigPabDefinition, n);
}

Status WriteReference(const std::uint8_t* data, std::uint32_t length, BodyInsertion& insertion) {
  // Too short to hold an id, so there is nothing to translate.
  if (length < 4) return Write(insertion, data, SigPabReference, length);
  std::uint8_t reference[4];
  std::memcpy(reference, data, 4);
  const std::uint16_t id = GetU16(reference, 2);
  std::uint16_t to = MappedPabId(insertion, id);
  if (to == 0) {
    // The definition may lie before the part being inserted and so never have passed through
    // WriteDefinition. It is fetched from the source's chain and treated the same way, margins
    // included.
    if (const RecordNode* definition = SourcePabBefore(insertion, id); definition != nullptr) {
      std::uint8_t copy[kPabMemorySize] = {};
      const std::uint32_t n = std::min<std::uint32_t>(definition->length, kPabMemorySize);
      std::memcpy(copy, definition->data, n);
      TakeCellMargins(insertion, copy, n);
      to = EqualTargetPab(insertion, copy, n);
      // Only a definition the target lacks is written, and it goes out ahead of the reference that
      // needs it. If an equal one exists, the reference simply takes its id.
      if (to == 0) {
        to = static_cast<std::uint16_t>(id + insertion.offset);
        PutU16(copy, 4, to);
        if (Status s = Write(insertion, copy, SigPabDefinition, n); s != 0) return s;
      }
      // Recorded in both cases, so the next reference to this id finds the pair and does not write
      // the definition again.
      MapPab(insertion, id, to);
    } else if (insertion.number == 1) {
      std::uint8_t copy[kPabMemorySize];
      // The very first record refers to an id that has no definition to be found. The writer's
      // current definition is written under that id, and the reference keeps the id unchanged.
      std::memcpy(copy, insertion.state->writer.currentPab, kPabMemorySize);
      std::uint16_t n = GetU16(copy, 2);
      // A length word of zero or beyond the buffer cannot be used, so the full size is written
      // instead.
      if (n == 0 || n > kPabMemorySize) n = kPabMemorySize;
      PutU16(copy, 4, id);
      if (Status s = Write(insertion, copy, SigPabDefinition, n); s != 0) return s;
    }
  }
  if (to != 0) PutU16(reference, 2, to);
  return Write(insertion, reference, SigPabReference, 4);
}

// Records that name definitions by id: each id the map holds is translated.
Status WriteTranslatedIds(const std::uint8_t* data, std::uint16_t signature, std::uint32_t length,
                          BodyInsertion& insertion) {
  // The extra byte keeps the request above zero for an empty record.
  RecordBlock block(insertion.state->session, length + 1);
  if (block.data() == nullptr) return lib::kNoMemory;
  std::uint8_t* copy = block.data();
  std::memcpy(copy, data, length);
  const auto translate = [&](std::uint32_t at) {
    // A record that ends before the id is left as it is, and an id without an entry in the map
    // keeps its value.
    if (at + 2 > length) return;
    if (const std::uint16_t to = MappedPabId(insertion, GetU16(copy, at)); to != 0) PutU16(copy, at, to);
  };
  // The position of the ids depends on the record kind: one at byte 4 for the hide formula, two at
  // bytes 2 and 4 for the formula reference, one at byte 8 for the style name.
  if (signature == SigPabHideFormula) translate(4);
  else if (signature == SigPabFormulaRef) {
    translate(2);
    translate(4);
  } else {
    translate(8);
  }
  return Write(insertion, copy, signature, length);
}

// Step of the font faces: a copy with the target's face, or false when the
// record keeps its own.
bool RemapFace(const std::uint8_t* data, std::uint16_t signature, std::uint32_t length, BodyInsertion& insertion,
               Status* status) {
  const RecordSessionState* records = RecordSessionOf(insertion.state->session);
  // Field records are left out because InsertFieldRecord translates the face in its captured copy.
  if (records == nullptr || records->faceRemap.count == 0 || signature == SigField) return false;
  if (RecordFontIdOffset(signature) == 0) return false;
  const std::uint32_t font = GetRecordFontId(signature, data, length);
  const auto face = static_cast<std::uint8_t>(font & 0xFF);
  // False lets the caller go on with its other steps. True means the record has been dealt with
  // here, and `status` then holds the outcome, including a failure.
  if (face < kStandardFaces) return false;
  const std::uint8_t to = RemappedFace(records->faceRemap, face);
  if (to == 0) return false;
  RecordBlock block(insertion.state->session, length + 1);
  if (block.data() == nullptr) {
    *status = lib::kNoMemory;
    return true;
  }
  std::memcpy(block.data(), data, length);
  // Only the low byte of the font id, the face, is exchanged; size, style and color bits in the
  // upper bytes are kept.
  SetRecordFontId(signature, block.data(), length, (font & 0xFFFFFF00u) | to);
  *status = Write(insertion, block.data(), signature, length);
  return true;
}

Status NoMemoryForLink(BodyInsertion& insertion) {
  // Link records report a memory shortage in the log and as a script error code as well as through
  // the returned status.
  LogMessage("VORTA: Memory allocation error");
  SetChunkErrorCode(insertion.state, script_error::kInsufficientMemory);
  return lib::kNoMemory;
}

// A link the source's table does not hold stops the insertion: its "no
// such item" is not the end of the records that the insertion passes over.
Status LookUpLink(BodyInsertion& insertion, std::uint16_t index, std::uint8_t* link) {
  const bool form = UsesFormLinks(insertion.state->opCode);
  // The last two arguments are set opposite to each other: 0 and 1 for the operations listed in
  // UsesFormLinks, 1 and 0 for the rest.
  const Status status = ResolveLinkReference(insertion.sourceNote, link, index, form ? 0 : 1, form ? 1 : 0);
  return status == lib::kNoItem ? lib::kMissing : status;
}

// A link by index into the source's link table, as a self-contained link.
Status WriteDocLink(const std::uint8_t* data, std::uint32_t length, BodyInsertion& insertion) {
  if (length < kDocLinkByIndexFixed) return lib::kInvalid;
  std::uint8_t link[kLinkTargetSize] = {};
  if (Status s = LookUpLink(insertion, GetU16(data, 4), link); s != 0) return s;
  // Whatever follows the index word is carried over behind the link. A 17-byte record has 11 such
  // bytes, and the new size is kDocLinkFixed plus 11, rounded up to even.
  const std::uint32_t rest = length - kDocLinkByIndexFixed;
  const std::uint32_t size = Even(kDocLinkFixed + rest);
  RecordBlock block(insertion.state->session, size);
  if (block.data() == nullptr) return NoMemoryForLink(insertion);
  std::uint8_t* record = block.data();
  PutU16(record, 0, SigDoclink);
  // The header states the new, even size, since the link is larger than the index it replaces and
  // the old length no longer applies.
  PutU16(record, 2, static_cast<std::uint16_t>(size));
  std::memcpy(record + 4, link, kLinkTargetSize);
  std::memcpy(record + kDocLinkFixed, data + kDocLinkByIndexFixed, rest);
  return Write(insertion, record, SigDoclink, size);
}

// A hotspot that names its link by index: the link placed after its two
// texts, the record marked as holding it.
Status WriteLinkHotspot(const std::uint8_t* data, std::uint16_t signature, std::uint32_t length,
                        BodyInsertion& insertion) {
  if (length < kLinkHotspotFixed) return lib::kInvalid;
  const std::uint32_t trailing = GetU16(data, 12);
  // Text lengths are added as 32-bit values, so two large words cannot wrap. Lengths of 5 and 8
  // put the index 13 bytes after the fixed part.
  const std::uint32_t texts = std::uint32_t{GetU16(data, 14)} + GetU16(data, 16);
  const std::uint32_t indexAt = kLinkHotspotFixed + texts;
  // The lengths come from the record itself, so the index word must be shown to lie inside the
  // record before it is read.
  if (indexAt + 2 > length) return lib::kInvalid;
  std::uint8_t link[kLinkTargetSize] = {};
  if (Status s = LookUpLink(insertion, GetU16(data, indexAt), link); s != 0) return s;
  const std::uint32_t size = Even(indexAt + kLinkTargetSize + trailing);
  RecordBlock block(insertion.state->session, size);
  if (block.data() == nullptr) return NoMemoryForLink(insertion);
  std::uint8_t* record = block.data();
  // Everything up to the index is taken over as it stands; the length and flags are then corrected
  // in the copy, never in the source's data.
  std::memcpy(record, data, indexAt);
  PutU16(record, 2, static_cast<std::uint16_t>(size));
  // The flag says that the link data is inside the record. It also keeps NamesSourceLink from
  // reading the record as a link by index if it is copied again.
  PutU32(record, 4, GetU32(record, 4) | kResourceLinkInline);
  std::memcpy(record + indexAt, link, kLinkTargetSize);
  // Trailing data starts after the two bytes of the index. If the record states 40 trailing bytes
  // but holds only 30, 30 are copied.
  const std::uint32_t available = length - (indexAt + 2);
  std::memcpy(record + indexAt + kLinkTargetSize, data + indexAt + 2, std::min(trailing, available));
  return Write(insertion, record, signature, size);
}

bool NamesSourceLink(const std::uint8_t* data, std::uint16_t signature, std::uint32_t length) {
  if (signature == SigDoclink2) return true;
  // Ten bytes are needed to read the type word at 8. A hotspot that already holds its link does
  // not depend on the source's table and is copied like any other record.
  return IsLinkHotspotForm(signature) && length >= 10 && GetU16(data, 8) == kResourceTypeNoteLink &&
         (GetU32(data, 4) & kResourceLinkInline) == 0;
}

bool IsFieldRecord(std::uint16_t signature, const BodyInsertion& insertion) {
  if (signature == SigField || signature == SigFieldExtension || signature == SigFieldExtension2) return true;
  // HTML attributes and embedded controls also occur outside fields. They belong to a field only
  // if the latest BEGIN opened a field or a control; otherwise they are copied as ordinary
  // records.
  const bool inField = insertion.lastBegin == SigField || insertion.lastBegin == SigEmbeddedControl;
  return inField && (signature == SigHtmlAttributes || signature == SigEmbeddedControl);
}

// Objects of the source note that a copied record names, copied along.
Status CopyObjects(const std::uint8_t* data, std::uint16_t signature, std::uint32_t length,
                   BodyInsertion& insertion) {
  const NoteHandle target = insertion.state->itemNote;
  // Nothing to copy without both notes, and an insertion within one note already has its objects
  // there.
  if (insertion.sourceNote == 0 || target == 0 || insertion.sourceNote == target) return 0;
  Status status = 0;
  if (signature == SigOleObject && length >= kOleObjectFixed) {
    // The stated name length is limited to the bytes that are really present after the fixed part,
    // so the name is never read beyond the record.
    const std::uint32_t n = std::min<std::uint32_t>(GetU16(data, kOleNameLength), length - kOleObjectFixed);
    const std::string name(reinterpret_cast<const char*>(data) + kOleObjectFixed, n);
    status = ChangeNoteItems(StateItem(insertion.state), target,
                             [&] { return NoteCopyOleObject(insertion.sourceNote, target, name.c_str()); });
  } else if ((signature == SigHotspotBegin || signature == SigHotspotBeginOld) && length >= kHotspotFixed) {
    const std::uint16_t type = GetU16(data, 4);
    // Only these two hotspot types name an attached file; other hotspots need no object copied.
    if (type != kFileHotspot && type != kFileHotspot2) return 0;
    std::uint32_t n = std::min<std::uint32_t>(GetU16(data, kHotspotDataLength), length - kHotspotFixed);
    const char* name = reinterpret_cast<const char*>(data) + kHotspotFixed;
    // The data may go on after the name, so the name ends at the first zero byte, or at the end of
    // the data if there is none.
    n = static_cast<std::uint32_t>(std::find(name, name + n, '\0') - name);
    status = ChangeNoteItems(StateItem(insertion.state), target,
                             [&] { return AttachCopy(insertion.sourceNote, target, std::string_view(name, n)); });
  }
  // A source that lacks the object keeps the record without it.
  return status == lib::kNoItem ? 0 : status;
}

// AppendRow without copy-contents: the row's cells with their first
// paragraph, reference and text run, nothing else.
Status RebuildRow(const std::uint8_t* data, std::uint16_t signature, std::uint32_t length,
                  BodyInsertion& insertion) {
  OperationState* state = insertion.state;
  // Tables inside the row are left out as a whole: each begin raises the nesting, each end lowers
  // it, and records in between are dropped while it is above zero. The count never falls below
  // zero, so an unmatched end has no effect.
  if (IsTableBeginSignature(signature)) {
    ++insertion.rowNesting;
    return 0;
  }
  if (IsTableEndSignature(signature)) {
    if (insertion.rowNesting > 0) --insertion.rowNesting;
    return 0;
  }
  if (insertion.rowNesting > 0) return 0;
  if (IsTableCellSignature(signature)) return InsertRowCell(data, signature, length, insertion);
  // Clearing the flag lets one paragraph through; further ones are dropped until the flag is set
  // again. The reference below works the same way.
  if (signature == SigParagraph && insertion.paragraphPending) {
    insertion.paragraphPending = false;
    return Write(insertion, data, signature, length);
  }
  if (signature == SigPabReference && insertion.referencePending) {
    insertion.referencePending = false;
    if (Status s = Write(insertion, data, signature, length); s != 0) return s;
    const ItemBase* item = StateItem(state);
    const std::uint8_t* header = item != nullptr && item->state != nullptr ? item->state->defaultText : nullptr;
    // An empty text run follows the reference, with the item's default text header when there is
    // one, so the cell has a run even if the source's text is not written.
    return AppendTextRun("", 0, header, &state->writer);
  }
  if (signature == SigTextRun && insertion.textPending) return InsertRowText(data, signature, length, insertion);
  return 0;
}

}  // namespace

std::uint16_t MappedPabId(const BodyInsertion& insertion, std::uint16_t id) {
  // Zero stands for "not mapped"; callers then keep the id they have.
  for (const auto& pair : insertion.pabMap)
    if (pair.first == id) return pair.second;
  return 0;
}

Status InsertElementRecord(const std::uint8_t* data, std::uint16_t signature, std::uint32_t length,
                           BodyInsertion& insertion) {
  OperationState* state = insertion.state;
  // Counted before any test, so records that are passed over are included.
  ++insertion.inserted;
  // A windowFirst of zero means no window. With a window of 5 to 9, record 4 is passed over, and
  // record 10 returns walk::kEnd to finish the walk.
  if (insertion.windowFirst != 0 &&
      (insertion.number < insertion.windowFirst || insertion.number > insertion.windowLast))
    return insertion.number > insertion.windowLast ? walk::kEnd : 0;
  // InsertFieldRecord has already used this record as part of its field; writing it again would
  // duplicate the attributes.
  if (insertion.takenHtml != nullptr && insertion.current == insertion.takenHtml) return 0;
  const std::uint16_t code = state->opCode;
  const bool copying = IsCopyingOperation(state);

  // This has to precede the next test, which would otherwise write the definition.
  if (signature == SigPabDefinition && code == op::kAppendRow) return 0;
  // Copying operations come here even without an offset, because the definition may still need the
  // margins of the target's cell.
  if (signature == SigPabDefinition && (insertion.offset != 0 || copying))
    return WriteDefinition(data, length, insertion);
  // An offset of zero means that ids are not renumbered, so references can go out unchanged.
  if (insertion.offset != 0) {
    if (signature == SigPabReference) return WriteReference(data, length, insertion);
    if (signature == SigPabHideFormula || signature == SigPabFormulaRef || signature == SigStyleName)
      return WriteTranslatedIds(data, signature, length, insertion);
  }

  if (code == op::kAppendResource) {
    Status status = 0;
    // True means the image step has taken the record and set the status; otherwise it continues
    // below.
    if (InsertResourceImageRecord(data, signature, length, insertion, &status)) return status;
  }
  if (code == op::kAppendRow) {
    if (insertion.rebuildRow) return RebuildRow(data, signature, length, insertion);
    // With copy-contents a cell that passes is copied unchanged.
    if (IsTableCellSignature(signature)) {
      // A status of 0 only lets the cell pass; the record itself is written further down.
      if (Status s = InsertRowCell(data, signature, length, insertion); s != 0) return s;
    }
  }

  if (copying) {
    Status status = 0;
    if (RemapFace(data, signature, length, insertion, &status)) return status;
    if (NamesSourceLink(data, signature, length))
      return signature == SigDoclink2 ? WriteDocLink(data, length, insertion)
                                      : WriteLinkHotspot(data, signature, length, insertion);
    // Tested ahead of the plain write at the end, so field records are collected and rebuilt
    // instead of being copied one by one.
    if (IsFieldRecord(signature, insertion)) return InsertFieldRecord(data, signature, length, insertion);
    if (signature == SigBegin) {
      // Remembered for the records that follow: IsFieldRecord uses it to tell a field's HTML
      // attributes and controls from others.
      insertion.lastBegin = GroupSignatureOf(data, length);
      if (code == op::kAppendRenderedNote && insertion.lastBegin == SigField) {
        // The value is drawn before the BEGIN is written, so it stands in front of the field's
        // records. The flag then tells InsertFieldRecord not to draw it a second time.
        if (Status s = DrawDocumentField(insertion.current, insertion); s != 0) return s;
        insertion.fieldDrawn = true;
      }
    }
  }
  if (Status s = Write(insertion, data, signature, length); s != 0) return s;
  // Objects are copied only after the record was written successfully, so a failed write adds
  // nothing to the target note.
  return copying ? CopyObjects(data, signature, length, insertion) : 0;
}

}  // namespace vorta
