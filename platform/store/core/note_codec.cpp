/*
 * Turns a note's items into the bytes of a stored body and back. Encoding streams a header and
 * then, for each item, a fixed entry, the name and the value or envelope to a callback. Decoding
 * runs through one bounds-checked walk, which DecodeBody uses to refill a note's item list.
 * Encryption happens on the way out only: decoding keeps an envelope as it is, without needing a
 * key.
 */
#include "platform/store/core/note_codec.h"

#include <cstring>

#include "platform/store/base/bytes.h"
#include "platform/store/base/store_status.h"
#include "platform/store/core/seal.h"

namespace vorta::store {
namespace {

constexpr std::size_t kBodyHeader = 8;
// An item with a 4-byte name and a 10-byte value takes 14 + 4 + 10 = 28 bytes, so a body holding
// just that item is 36 bytes long.
constexpr std::size_t kEntryHeader = 14;
constexpr std::uint8_t kFormClear = 0;
constexpr std::uint8_t kFormEnvelope = 1;

}  // namespace

std::uint32_t ObjectOfValue(std::span<const std::uint8_t> value) {
  if (value.size() < 2 + 6 || GetU16(value.data()) != item_type::kObject) return 0;
  return GetU32(value.data() + 4);
}

std::set<std::uint32_t> NoteObjects(const NoteRecord& note) {
  std::set<std::uint32_t> ids;
  for (const Item& it : note.items) {
    std::uint32_t id = it.sealed() ? it.objectRef : ObjectOfValue(ValueBytes(it));
    if (id != 0) ids.insert(id);
  }
  return ids;
}

Status EncodeBody(const NoteRecord& note, const Digest* master, BodyPiecesFn put, void* context) {
  std::uint8_t head[kBodyHeader];
  PutU16(head, kBodyVersion);
  PutU16(head + 2, note.encrypt ? kBodyEncrypted : 0);
  PutU32(head + 4, static_cast<std::uint32_t>(note.items.size()));
  if (Status s = put({head, sizeof head}, context); s != st::kOk) return s;
  for (const Item& it : note.items) {
    std::span<const std::uint8_t> stored;
    // Declared out here because `stored` may point into it until the last put of this round.
    std::vector<std::uint8_t> sealed;
    std::uint8_t form = kFormClear;
    std::uint32_t object = 0;
    if (it.sealed()) {
      stored = it.envelope;
      form = kFormEnvelope;
      object = it.objectRef;
    } else {
      stored = ValueBytes(it);
      // Read before sealing, while the value is still clear; the entry carries the id outside the
      // envelope.
      object = ObjectOfValue(stored);
      if (note.encrypt && (it.flags & item_flag::kSeal) != 0) {
        // The header and earlier entries have already gone to `put` by now, so after a failure the
        // receiver holds a partial body.
        if (master == nullptr) return st::kNoSealKey;
        sealed = SealEnvelope(*master, it.name, stored);
        stored = sealed;
        form = kFormEnvelope;
      }
    }
    if (stored.size() > 0xFFFFFFFFu) return st::kTooLarge;
    std::uint8_t entry[kEntryHeader];
    PutU16(entry, it.flags);
    PutU16(entry + 2, static_cast<std::uint16_t>(it.name.size()));
    PutU32(entry + 4, static_cast<std::uint32_t>(stored.size()));
    PutU32(entry + 8, object);
    entry[12] = form;
    entry[13] = 0;
    const auto* name = reinterpret_cast<const std::uint8_t*>(it.name.data());
    if (Status s = put({entry, sizeof entry}, context); s != st::kOk) return s;
    if (Status s = put({name, it.name.size()}, context); s != st::kOk) return s;
    if (Status s = put(stored, context); s != st::kOk) return s;
  }
  return st::kOk;
}

Status WalkBody(const std::uint8_t* data, std::size_t size, BodyEntryFn take, void* context,
                std::uint16_t* bodyFlags) {
  if (data == nullptr || size < kBodyHeader) return st::kNoteCorrupt;
  if (GetU16(data) != kBodyVersion) return st::kNoteCorrupt;
  if (bodyFlags != nullptr) *bodyFlags = GetU16(data + 2);
  const std::uint32_t count = GetU32(data + 4);
  const std::uint8_t* p = data + kBodyHeader;
  const std::uint8_t* end = data + size;
  for (std::uint32_t i = 0; i < count; ++i) {
    if (static_cast<std::size_t>(end - p) < kEntryHeader) return st::kNoteCorrupt;
    BodyEntry e;
    e.flags = GetU16(p);
    const std::uint16_t nameLen = GetU16(p + 2);
    const std::uint32_t valueLen = GetU32(p + 4);
    e.object = GetU32(p + 8);
    const std::uint8_t form = p[12];
    p += kEntryHeader;
    // Adding as size_t keeps a large length from wrapping at 32 bits: 16 + 0xFFFFFFF0 would come
    // to 0 and pass.
    if (nameLen > kMaxNameLen || static_cast<std::size_t>(end - p) < nameLen + std::size_t{valueLen})
      return st::kNoteCorrupt;
    e.name = std::string_view(reinterpret_cast<const char*>(p), nameLen);
    p += nameLen;
    e.bytes = std::span<const std::uint8_t>(p, valueLen);
    if (form == kFormEnvelope) e.sealed = true;
    else if (form != kFormClear || valueLen < 2) return st::kNoteCorrupt;
    // The entry's name and bytes point into `data`, so `take` must copy what it keeps. It may have
    // received entries before a later one proves corrupt.
    if (Status s = take(e, context); s != st::kOk) return s;
    p += valueLen;
  }
  // Bytes left over after the last counted item also make the body corrupt.
  return p == end ? st::kOk : st::kNoteCorrupt;
}

Status DecodeBody(const std::uint8_t* data, std::size_t size, NoteRecord* note) {
  // The old items go first, so a failed decode leaves just the items read before the error, and
  // the encryption mark unchanged.
  FreeItems(*note);
  std::uint16_t bodyFlags = 0;
  const Status s = WalkBody(
      data, size,
      [](const BodyEntry& e, void* context) -> Status {
        NoteRecord& into = *static_cast<NoteRecord*>(context);
        if (!e.sealed)
          return AppendValue(into, e.name, e.flags, GetU16(e.bytes.data()), e.bytes.data() + 2,
                             static_cast<std::uint32_t>(e.bytes.size() - 2));
        Item it;
        it.name = std::string(e.name);
        it.flags = e.flags;
        it.objectRef = e.object;
        it.envelope.assign(e.bytes.begin(), e.bytes.end());
        into.items.push_back(std::move(it));
        return st::kOk;
      },
      note, &bodyFlags);
  if (s != st::kOk) return s;
  note->encrypt = (bodyFlags & kBodyEncrypted) != 0;
  return st::kOk;
}

}  // namespace vorta::store
