/*
 * Copies a rich text field into another field, in the same note or a different one. The source's
 * records are walked in order and passed to a writer that builds an output chain; records that
 * depend on the source note's link or font tables are rebuilt on the way, and named objects are
 * carried along. A plain copy first tries to take the stored values unchanged and uses the writer
 * when a value does not allow it. ItemCopyState is the context shared by these steps. The old
 * target items are removed after the source has been read completely, so a failed walk leaves them
 * in place.
 */
#include "export/item/item_copy.h"

#include <cstring>
#include <memory>
#include <new>
#include <string_view>
#include <utility>
#include <vector>

#include "export/item/copy_objects.h"
#include "foundation/base/entry_guard.h"
#include "foundation/base/le_bytes.h"
#include "foundation/base/logging.h"
#include "foundation/base/session.h"
#include "foundation/base/status.h"
#include "foundation/data/link_refs.h"
#include "foundation/elements/properties/record_signatures.h"
#include "platform/core/log.h"
#include "platform/ods/cd_file.h"
#include "platform/store/content/attach.h"
#include "platform/store/core/item.h"
#include "platform/store/core/note.h"
#include "richtext/engine/walk/op_records.h"
#include "richtext/item/object/rtitem.h"
#include "richtext/item/object/rtitemi.h"
#include "richtext/records/chain/core/record_convert.h"
#include "richtext/records/chain/core/signatures.h"
#include "richtext/records/chain/fonts/note_fonts.h"
#include "richtext/records/chain/writeback/record_session.h"
#include "richtext/records/chain/writeback/write_back.h"
#include "richtext/records/para/ole_removal.h"
#include "script/classes/error_table.h"

namespace vorta {

namespace {

constexpr std::uint16_t kSigLinkByIndex = 0xFF91;
constexpr std::uint16_t kSigInlineLink = 0xFF92;
// These records share the layout that CopyIndexedLinkRecord reads: a fixed part, two texts, the
// index or the link, then the anchor text.
constexpr std::uint16_t kLinkRecords[] = {0xFFF6, 0xFF71, 0xFF78, 0xFF5A};
constexpr std::uint32_t kLinkByIndexFixed = 6;  // header and the index
constexpr std::uint32_t kInlineLinkFixed = 4 + kLinkTargetSize;
constexpr std::uint32_t kLinkRecordFixed = 28;
constexpr std::uint32_t kLinkInside = 0x0004;  // flag: the 40-byte link is in the record
constexpr std::uint16_t kKindLink = 2;
constexpr std::uint32_t kOleObjectFixed = 20;
constexpr std::uint32_t kHotspotFixed = 16;
constexpr std::uint16_t kFileHotspot = 4, kFileHotspotAlt = 10;

// A record rebuilt in a block of its own; the block goes when it leaves.
Status AppendRebuilt(ItemCopyState& s, const std::uint8_t* record, std::uint16_t signature, std::uint32_t length) {
  // The caller's block is freed as soon as the caller returns, so the record has to be taken over
  // within this call.
  return AppendRecord(record, signature, length, &s.writer);
}

// An odd length gets one spare byte, so 61 bytes are given a block of 62. On failure the result is
// null and errorCode is set, which CopyRichTextItemRecords later passes to the target for raising.
std::unique_ptr<std::uint8_t[]> RebuildBlock(ItemCopyState& s, std::uint32_t length) {
  std::unique_ptr<std::uint8_t[]> block(new (std::nothrow) std::uint8_t[length + (length & 1u)]);
  if (block == nullptr) {
    LogMessage("VORTA: Memory allocation error");
    s.errorCode = script_error::kInsufficientMemory;
  }
  return block;
}

// The link target of an index into the source note's link tables.
bool ResolveIndex(const ItemCopyState& s, std::uint16_t index, std::uint8_t* link) {
  return ResolveLinkReference(s.sourceNote, link, index, 1, 1) == 0;
}

// 0xFF91 -> 0xFF92: the link itself in place of its index; the texts after.
Status CopyLinkByIndex(ItemCopyState& s, const std::uint8_t* r, std::uint32_t length) {
  // A record too short to hold its index goes through unchanged.
  if (length < kLinkByIndexFixed) return AppendRecord(r, kSigLinkByIndex, length, &s.writer);
  std::uint8_t link[kLinkTargetSize];
  if (!ResolveIndex(s, GetU16(r, 4), link)) return 0;  // a broken link is left out
  // The 6 bytes of header and index become 44 of header and link, and the rest is kept. A record
  // of 30 bytes thus grows to 30 - 6 + 44 = 68, with its 24 remaining bytes at offset 44.
  const std::uint32_t rebuilt = length - kLinkByIndexFixed + kInlineLinkFixed;
  // A record that would outgrow the limit keeps its index form instead of being cut.
  if (rebuilt > kMaxMemoryRecord) return AppendRecord(r, kSigLinkByIndex, length, &s.writer);
  auto block = RebuildBlock(s, rebuilt);
  if (block == nullptr) return lib::kNoMemory;
  std::uint8_t* out = block.get();
  PutU16(out, 0, kSigInlineLink);
  PutU16(out, 2, static_cast<std::uint16_t>(rebuilt));
  std::memcpy(out + 4, link, kLinkTargetSize);
  std::memcpy(out + kInlineLinkFixed, r + kLinkByIndexFixed, length - kLinkByIndexFixed);
  return AppendRebuilt(s, out, kSigInlineLink, rebuilt);
}

bool IsLinkRecord(std::uint16_t signature) {
  for (std::uint16_t s : kLinkRecords)
    if (s == signature) return true;
  return false;
}

// A link-carrying record with an index after its two texts: the link in
// place of the index, the anchor text after it.
Status CopyIndexedLinkRecord(ItemCopyState& s, const std::uint8_t* r, std::uint16_t signature,
                             std::uint32_t length) {
  // Only a record of the link kind whose link is not yet inside has an index to replace; the
  // others are appended as they are.
  if (length < kLinkRecordFixed || GetU16(r, 8) != kKindLink || (GetU32(r, 4) & kLinkInside) != 0)
    return AppendRecord(r, signature, length, &s.writer);
  const std::uint32_t anchor = GetU16(r, 12);
  // With texts of 5 and 7 bytes and an anchor of 10, the index is at 28 + 5 + 7 = 40 and the
  // anchor at 42, so the record needs at least 52 bytes. The rebuilt one has 40 + 40 + 10 = 90,
  // and bytes after the anchor are not taken over.
  const std::uint32_t at = kLinkRecordFixed + GetU16(r, 14) + GetU16(r, 16);
  if (at + 2 + anchor > length) return AppendRecord(r, signature, length, &s.writer);
  std::uint8_t link[kLinkTargetSize];
  if (!ResolveIndex(s, GetU16(r, at), link)) return 0;
  const std::uint32_t rebuilt = at + kLinkTargetSize + anchor;
  if (rebuilt > kMaxMemoryRecord) return AppendRecord(r, signature, length, &s.writer);
  auto block = RebuildBlock(s, rebuilt);
  if (block == nullptr) return lib::kNoMemory;
  std::uint8_t* out = block.get();
  std::memcpy(out, r, at);
  // The copied front still holds the old flags and length, so both are overwritten. Without the
  // flag a reader would take the first two bytes of the link for an index.
  PutU32(out, 4, GetU32(r, 4) | kLinkInside);
  PutU16(out, 2, static_cast<std::uint16_t>(rebuilt));
  std::memcpy(out + at, link, kLinkTargetSize);
  std::memcpy(out + at + kLinkTargetSize, r + at + 2, anchor);
  return AppendRebuilt(s, out, signature, rebuilt);
}

// A text run keeps its face when the merged font table renumbered it.
Status CopyTextRun(ItemCopyState& s, const std::uint8_t* r, std::uint32_t length) {
  // The face number is byte 4, hence the minimum of 5 bytes. Plain copies skip the remapping
  // because no font table is merged for them, and faces below kFirstNoteFace keep their number.
  RecordSessionState* fonts = RecordSessionOf(s.session);
  if (s.plainCopy != 0 || length < 5 || fonts == nullptr || fonts->faceRemap.count == 0 || r[4] < kFirstNoteFace)
    return AppendRecord(r, SigTextRun, length, &s.writer);
  const std::uint8_t face = RemappedFace(fonts->faceRemap, r[4]);
  // A remapped face of 0 means the table has no new number for this one, so the run keeps what it
  // has.
  if (face == 0) return AppendRecord(r, SigTextRun, length, &s.writer);
  auto block = RebuildBlock(s, length);
  if (block == nullptr) return lib::kNoMemory;
  std::memcpy(block.get(), r, length);
  block[4] = face;
  return AppendRebuilt(s, block.get(), SigTextRun, length);
}

// The name of the object or attachment a record refers to; empty for any
// other record. Never read past the record.
std::string_view NamedObject(const std::uint8_t* r, std::uint16_t signature, std::uint32_t length) {
  // The returned view points into the record and lives no longer than it. An object's stated name
  // length is clipped to what the record holds: a length of 15 in a 30-byte record gives 10 bytes.
  // A hotspot's name ends at its first zero byte, or at the record's end when there is none.
  if (signature == SigOleObject) {
    if (length < kOleObjectFixed) return {};
    const std::uint32_t n = std::min<std::uint32_t>(GetU16(r, 14), length - kOleObjectFixed);
    return {reinterpret_cast<const char*>(r + kOleObjectFixed), n};
  }
  if (signature == SigHotspotBegin || signature == SigHotspotBeginOld) {
    if (length < kHotspotFixed) return {};
    const std::uint16_t kind = GetU16(r, 4);
    if (kind != kFileHotspot && kind != kFileHotspotAlt) return {};
    const auto* name = reinterpret_cast<const char*>(r + kHotspotFixed);
    const void* end = std::memchr(name, 0, length - kHotspotFixed);
    return {name, end != nullptr ? static_cast<std::size_t>(static_cast<const char*>(end) - name)
                                 : length - kHotspotFixed};
  }
  return {};
}

Status CarryNamedObject(ItemCopyState& s, std::uint16_t signature, std::string_view name) {
  // Carrying an object can change the source note, most plainly when its blocks are rearranged,
  // and the walk is then holding stale bytes. The stamp is compared before and after to detect
  // this; a failed carry is reported ahead of a restart.
  const std::uint64_t stamp = NoteChangeStamp(s.sourceNote);
  const Status status = signature == SigOleObject ? CarryOleObject(s.sourceNote, s.targetNote, name)
                                                  : CarryAttachment(s.sourceNote, s.targetNote, name);
  if (status != 0) return status;
  // The source's values moved under the walk: it starts again.
  return NoteChangeStamp(s.sourceNote) != stamp ? walk::kRestart : 0;
}

// The copy state, made with its writer's output segment begun.
Status StartWriter(ItemCopyState& s) {
  // The assignment forgets any handles the writer held, so on a restart DropOutput has to run
  // first.
  s.writer = RecordWriter{};
  s.writer.session = s.session;
  s.writer.item = s.target;
  return BeginOutputSegment(&s.writer);
}

// What the writer holds goes: a restarted pass writes it all again.
void DropOutput(ItemCopyState& s) {
  // The chain's contents are freed before the chain itself, and the pointer is cleared, so a
  // second call finds no chain to free. It therefore also serves as the final cleanup after a
  // successful copy.
  ReleaseWriterHandles(&s.writer, 0);
  ItemStateBlock* state = s.target->state;
  if (state == nullptr || state->outputRecords == nullptr) return;
  FreeParsedItem(s.session, state->outputRecords);
  KeldoFree(s.session, __LINE__, __FILE_NAME__, state->outputRecords);
  state->outputRecords = nullptr;
}

// Every item of the name in order: `visit` (item, type, value, length)
// answers 0 to go on; its first other answer ends the walk and is returned,
// 546 when the items ran out.
template <typename Visit>
Status EachItem(NoteHandle note, const char* name, Visit visit) {
  // The current item is the position from which the next is found, so `visit` must not delete it.
  // A field without items gives the same result as one that was walked to its end.
  const auto nameLength = static_cast<std::uint16_t>(std::strlen(name));
  BlockId item, value;
  std::uint16_t type = 0;
  std::uint32_t length = 0;
  Status status = ItemInfo(note, name, nameLength, &item, &type, &value, &length);
  while (status == 0) {
    if (const Status answer = visit(item, type, value, length); answer != 0) return answer;
    status = ItemInfoNext(note, item, name, nameLength, &item, &type, &value, &length);
  }
  return status;
}

// One value's records; 546 is the walk's normal end.
Status WalkValue(ItemCopyState& s, BlockId value, std::uint32_t length) {
  // The value stays locked for the whole walk, since the callback reads the records in place.
  const auto* bytes = static_cast<const std::uint8_t*>(ValueLock(value));
  if (bytes == nullptr) return st::kBadHandle;
  const Status status = EnumerateCdRecords({bytes, length}, PlatformCallback<&CopyRecordCallback>, &s);
  ValueUnlock(value);
  return status;
}

// Every item of the source's field in turn; 772 from a walk starts the
// pass again from the first item.
Status WalkSourceItems(ItemCopyState& s) {
  return EachItem(s.sourceNote, s.source->fieldName,
                  [&s](BlockId, std::uint16_t type, BlockId value, std::uint32_t length) -> Status {
                    // The error is set on the source item, and the copy ends before the target's
                    // old items are touched.
                    if (type != item_type::kComposite) {
                      s.source->errorToRaise = script_error::kItemNotRichText;
                      return lib::kInvalid;
                    }
                    const Status status = WalkValue(s, value, length);
                    // The normal end of one value has to become 0 here. Passed on as it is, it
                    // would stop EachItem after the first item, and Settled would then take the
                    // partial copy for a complete one.
                    return status == st::kItemNotFound ? 0 : status;
                  });
}

// A restart request still pending after the last permitted pass is not turned into 0, so it
// reaches the caller as a failure.
Status Settled(Status status) { return status == st::kItemNotFound || status == walk::kDone ? 0 : status; }

// The old target items go, with the objects they name unless the copy
// names them too (within one note they are the source's own).
struct OldObjects {
  ItemCopyState* copy;
  std::vector<std::pair<std::uint16_t, std::string>> doomed;
};

Status CollectOldObject(const std::uint8_t* record, std::uint16_t signature, std::uint32_t length, void* context) {
  auto& old = *static_cast<OldObjects*>(context);
  ItemCopyState& s = *old.copy;
  if (signature != SigOleObject && signature != SigHotspotBegin && signature != SigHotspotBeginOld) return 0;
  std::uint32_t hostLength = length;
  const std::uint8_t* r = RecordToHost(s.target, record, signature, &hostLength);
  if (r == nullptr) return 0;
  std::string name(NamedObject(r, signature, hostLength));
  // Deletion takes a zero-terminated name, so a name with a zero byte inside is skipped: "a",
  // zero, "b" would otherwise delete the object "a". Names the copy uses are spared.
  if (name.empty() || name.find('\0') != std::string::npos || s.namedObjects.count(name) != 0) return 0;
  old.doomed.emplace_back(signature, std::move(name));
  return 0;
}

// An object that cannot be found counts as deleted; the list of doomed names may hold the same
// name twice when two old records share it.
Status DeleteOldObject(NoteHandle note, std::uint16_t signature, const std::string& name) {
  if (signature == SigOleObject) {
    const Status deleted = NoteDeleteOleObject(note, name.c_str(), 1, 0, 0);
    return deleted == st::kItemNotFound ? 0 : deleted;
  }
  BlockId attachment;
  if (FindAttachmentByName(note, name.c_str(), &attachment) != 0) return 0;
  return AttachDelete(note, attachment);
}

// namedObjects must be complete before this runs, because a name missing from it is deleted along
// with the old items. Within one note that could remove an object the new copy still refers to.
// The first failed object deletion ends the function with the items still there.
Status RemoveOldTarget(ItemCopyState& s) {
  // Names first: deleting objects moves the note's blocks.
  OldObjects old{&s, {}};
  (void)EachItem(s.targetNote, s.targetName, [&old](BlockId, std::uint16_t type, BlockId value, std::uint32_t length) {
    const auto* bytes = static_cast<const std::uint8_t*>(ValueLock(value));
    if (type == item_type::kComposite && bytes != nullptr)
      (void)EnumerateCdRecords({bytes, length}, PlatformCallback<&CollectOldObject>, &old);
    ValueUnlock(value);
    return Status{0};
  });
  for (const auto& [signature, name] : old.doomed)
    if (Status deleted = DeleteOldObject(s.targetNote, signature, name); deleted != 0) return deleted;
  const Status deleted = ItemDelete(s.targetNote, s.targetName, static_cast<std::uint16_t>(std::strlen(s.targetName)));
  return deleted == st::kItemNotFound ? 0 : deleted;
}

// A plain copy whose values hold no record to rebuild takes the values as
// they are stored: the records would come out of the writer unchanged.
struct PlainValue {
  BlockId value;
  // The length includes the two-byte type word at the front of the value.
  std::uint32_t length = 0;
  std::uint16_t flags = 0;
  std::vector<std::uint8_t> bytes;  // within one note: taken before the old target goes
};

struct PlainScan {
  ItemCopyState* copy;
  bool rebuild = false;
};

// The link test must match the conditions under which CopyLinkByIndex and CopyIndexedLinkRecord
// rewrite a record, or an index would be stored unresolved. Text runs need no test, as a plain
// copy never changes their face. Object names are gathered for RemoveOldTarget.
Status ScanPlainRecord(const std::uint8_t* record, std::uint16_t signature, std::uint32_t length, void* context) {
  auto& scan = *static_cast<PlainScan*>(context);
  const bool indexedLink = signature == kSigLinkByIndex ||
                           (IsLinkRecord(signature) && length >= kLinkRecordFixed && GetU16(record, 8) == kKindLink &&
                            (GetU32(record, 4) & kLinkInside) == 0);
  if (indexedLink) {
    scan.rebuild = true;
    return walk::kStop;
  }
  if (signature == SigOleObject || signature == SigHotspotBegin || signature == SigHotspotBeginOld) {
    std::uint32_t hostLength = length;
    const std::uint8_t* r = RecordToHost(scan.copy->target, record, signature, &hostLength);
    if (r != nullptr) {
      const std::string_view name = NamedObject(r, signature, hostLength);
      if (!name.empty()) scan.copy->namedObjects.emplace(name);
    }
  }
  return 0;
}

// The source's values when every one is rich text whose records all stay
// as they are; false sends the copy through the writer.
bool TakePlainValues(ItemCopyState& s, std::vector<PlainValue>* values) {
  constexpr Status kRebuild = walk::kStop;
  const Status status = EachItem(
      s.sourceNote, s.source->fieldName,
      [&s, values](BlockId item, std::uint16_t type, BlockId value, std::uint32_t length) -> Status {
        // The type word is cut off when the value is written, so a value must have at least those
        // two bytes.
        if (type != item_type::kComposite || length < 2) return kRebuild;
        PlainValue v;
        v.value = value;
        v.length = length;
        if (ItemQuery(s.sourceNote, item, nullptr, 0, nullptr, &v.flags, nullptr, nullptr, nullptr) != 0)
          return kRebuild;
        const auto* bytes = static_cast<const std::uint8_t*>(ValueLock(value));
        PlainScan scan{&s};
        const bool clean = bytes != nullptr &&
                           EnumerateCdRecords({bytes, length}, PlatformCallback<&ScanPlainRecord>, &scan) == 0 &&
                           !scan.rebuild;
        // Within one note the old target may be the source field itself, so its bytes are saved
        // before anything is deleted. Between two notes the value can be locked again later.
        if (clean && s.sourceNote == s.targetNote) v.bytes.assign(bytes, bytes + length);
        ValueUnlock(value);
        if (!clean) return kRebuild;
        values->push_back(std::move(v));
        return 0;
      });
  // Only a walk that ran out of items qualifies. A source without items does too: the values stay
  // empty, so the target's old items go and nothing is added.
  return status == st::kItemNotFound;
}

Status AppendPlainValue(ItemCopyState& s, const PlainValue& v, const std::uint8_t* bytes) {
  // The type is passed as an argument and its word skipped: a stored value of 102 bytes is
  // appended as 100.
  return ItemAppend(s.targetNote, v.flags, s.targetName, static_cast<std::uint16_t>(std::strlen(s.targetName)),
                    item_type::kComposite, bytes + 2, v.length - 2);
}

Status WritePlainValues(ItemCopyState& s, const std::vector<PlainValue>& values) {
  if (ItemExists(s.targetNote, s.targetName))
    if (Status status = RemoveOldTarget(s); status != 0) return status;
  for (const PlainValue& v : values) {
    Status status = 0;
    // Saved bytes are never empty, as values under two bytes were refused, so an empty vector
    // means that the source is another note.
    if (!v.bytes.empty()) {
      status = AppendPlainValue(s, v, v.bytes.data());
    } else {
      const auto* bytes = static_cast<const std::uint8_t*>(ValueLock(v.value));
      status = bytes != nullptr ? AppendPlainValue(s, v, bytes) : st::kBadHandle;
      ValueUnlock(v.value);
    }
    if (status != 0) return status;
  }
  // Records cached for the target describe the items just replaced.
  DropCachedRecords(s.target);
  return 0;
}

}  // namespace

// Runs once per source record. The record is converted first, then link records and text runs go
// to their own rebuilding functions; everything else is appended unchanged and checked for a named
// object.
Status CopyRecordCallback(const std::uint8_t* record, std::uint16_t signature, std::uint32_t length, void* context) {
  auto& s = *static_cast<ItemCopyState*>(context);
  ++s.recordCounter;
  std::uint32_t hostLength = length;
  const std::uint8_t* r = RecordToHost(s.target, record, signature, &hostLength);
  if (r == nullptr) return lib::kNoMemory;
  if (signature == kSigLinkByIndex) return CopyLinkByIndex(s, r, hostLength);
  if (IsLinkRecord(signature)) return CopyIndexedLinkRecord(s, r, signature, hostLength);
  if (signature == SigTextRun) return CopyTextRun(s, r, hostLength);
  const std::string_view named = NamedObject(r, signature, hostLength);
  // The name is kept before the append: the next conversion reuses `r`.
  const std::string name(named);
  if (Status status = AppendRecord(r, signature, hostLength, &s.writer); status != 0) return status;
  if (name.empty()) return 0;
  // The name is entered for plain copies as well, since RemoveOldTarget relies on it to spare
  // objects still in use.
  s.namedObjects.insert(name);
  if (s.plainCopy != 0) return 0;
  return CarryNamedObject(s, signature, name);
}

Status CopyRichTextItemRecords(KeldoRTItem* source, KeldoRTItem* target, std::uint32_t plainCopy,
                               std::uint32_t flags) {
  if (source == nullptr || target == nullptr || source->fieldName == nullptr || target->fieldName == nullptr ||
      target->state == nullptr)
    return lib::kInvalid;
  auto s = std::unique_ptr<ItemCopyState>(new (std::nothrow) ItemCopyState());
  if (s == nullptr) return lib::kNoMemory;
  s->session = target->ItemBase::session;
  s->source = source;
  s->target = target;
  s->sourceNote = source->noteHandle;
  s->targetNote = target->noteHandle;
  s->targetName = target->fieldName;
  // Within one note the objects are there already: nothing to carry.
  s->plainCopy = plainCopy != 0 || s->sourceNote == s->targetNote ? 1 : 0;
  s->flags = flags;
  if (s->plainCopy != 0) {
    std::vector<PlainValue> values;
    if (TakePlainValues(*s, &values)) return WritePlainValues(*s, values);
    // The scan may have stopped halfway, so its names are dropped and the writer's walk gathers
    // them anew.
    s->namedObjects.clear();
  }
  Status status = 0;
  // The merge has to come before the walk, because CopyTextRun reads the face numbers it remapped.
  if (s->plainCopy == 0) status = MergeFontTableFromNote(target, s->sourceNote);
  if (status == 0) status = StartWriter(*s);
  if (status != 0) {
    DropOutput(*s);
    return status;
  }
  status = WalkSourceItems(*s);
  // The first pass is not counted, so a limit of 3 would allow four passes. Each new one starts
  // with an empty chain and no names; otherwise the records of the broken pass would appear twice.
  for (int restarts = 0; status == walk::kRestart && restarts < kCopyRestartLimit; ++restarts) {
    DropOutput(*s);
    s->namedObjects.clear();
    status = StartWriter(*s);
    if (status == 0) status = WalkSourceItems(*s);
  }
  status = Settled(status);
  CloseOutputSegment(&s->writer);
  // Items are deleted by name, so the old ones must go before the new chain is written under that
  // name, or the new ones would go with them.
  if (status == 0 && ItemExists(s->targetNote, s->targetName)) status = RemoveOldTarget(*s);
  ItemStateBlock* state = target->state;
  if (status == 0 && state->outputRecords != nullptr) status = WriteRecordChainToItem(state->outputRecords, target);
  if (status == 0) DropCachedRecords(target);
  if (status != 0) ReleaseWriterHandles(&s->writer, 0);
  DropOutput(*s);
  // An error already set on the target is kept, as it came first.
  if (status != 0 && s->errorCode != 0 && target->errorToRaise == 0) target->errorToRaise = s->errorCode;
  return status;
}

// In spite of its name this copies the whole item, with `shared` taking the place of plainCopy:
// any value but 0 asks for a copy that carries no objects.
Status ScanItemForOleObjects(KeldoRTItem* source, KeldoRTItem* target, std::uint32_t shared, std::uint32_t flags) {
  return CopyRichTextItemRecords(source, target, shared, flags);
}

}  // namespace vorta
