// Record conversion between stored and memory form.
#include "richtext/records/chain/core/record_convert.h"

#include <array>

#include <cstring>
#include <vector>

#include "foundation/base/le_bytes.h"
#include "foundation/base/memory.h"
#include "platform/ods/ods.h"
#include "richtext/records/chain/core/convert_table.h"
#include "richtext/records/chain/core/signatures.h"

namespace vorta {

namespace {

using convert_table::Kind;
using convert_table::kRows;
using convert_table::Row;

constexpr bool RowsSorted() {
  for (std::size_t i = 1; i < kRows.size(); ++i)
    if (kRows[i - 1].signature >= kRows[i].signature) return false;
  return true;
}
static_assert(RowsSorted(), "the conversion table must be sorted by signature");

// Row index + 1 by the low byte, for signatures below 0x100 and from 0xFF00.
struct RowIndex {
  std::uint8_t low[256] = {};
  std::uint8_t high[256] = {};
};

constexpr RowIndex MakeIndex() {
  RowIndex index;
  for (std::size_t i = 0; i < kRows.size(); ++i) {
    const std::uint16_t sig = kRows[i].signature;
    if (sig < 0x100) index.low[sig] = static_cast<std::uint8_t>(i + 1);
    else if (sig >= 0xFF00) index.high[sig & 0xFF] = static_cast<std::uint8_t>(i + 1);
  }
  return index;
}
static_assert(kRows.size() < 255, "row indexes must fit a byte");
constexpr RowIndex kIndex = MakeIndex();

const Row* FindRow(std::uint16_t signature) {
  std::uint8_t at = 0;
  if (signature < 0x100) at = kIndex.low[signature];
  else if (signature >= 0xFF00) at = kIndex.high[signature & 0xFF];
  return at == 0 ? nullptr : &kRows[at - 1u];
}

struct FixedSizes {
  std::uint16_t stored = 0;
  std::uint16_t host = 0;
  // For kinds whose whole conversion is their fixed part: the bytes it
  // takes in each form, as converting moves them (0: only converting tells).
  std::uint16_t convertedStored = 0;
  std::uint16_t convertedHost = 0;
  // The fixed part has the same bytes in both forms: converting is a copy.
  bool sameBytes = false;
};

// True when converting a structure of `type` moves every byte to where it
// was, both ways: told by converting patterns of bytes that are all
// different and none zero (a conversion only moves bytes and clears gaps).
bool ConvertsAsCopy(std::uint16_t type) {
  const std::uint16_t size = OdsLength(type);
  if (size == 0 || size != OdsMemSize(type)) return false;
  for (int pass = 0; pass < 2; ++pass) {
    std::vector<std::uint8_t> pattern(size), read(size), written(size);
    for (std::size_t i = 0; i < size; ++i)
      pattern[i] = static_cast<std::uint8_t>(1 + (pass == 0 ? i % 253 : (i / 253) % 253));
    const std::uint8_t* from = pattern.data();
    std::uint8_t* to = written.data();
    if (OdsRead(&from, type, read.data(), 1) != 0 || read != pattern) return false;
    if (OdsWrite(type, &to, pattern.data(), 1) != 0 || written != pattern) return false;
  }
  return true;
}

// The fixed parts of every row in both forms, asked of the structure
// services once: every record read or written needs them.
using SizeTable = std::array<FixedSizes, kRows.size()>;

SizeTable MakeSizes() {
  SizeTable out{};
  for (std::size_t i = 0; i < kRows.size(); ++i) {
    const Row& r = kRows[i];
    out[i].stored = r.kind == Kind::Words0052
                        ? static_cast<std::uint16_t>(2 * OdsLength(ods::kWord) + 4 * OdsLength(ods::kDword))
                        : OdsLength(r.type);
    out[i].host = r.hostSize != 0 ? r.hostSize : OdsMemSize(r.type);
    if (r.kind == Kind::Plain) {
      out[i].convertedStored = OdsLength(r.type);
      out[i].convertedHost = OdsMemSize(r.type);
      out[i].sameBytes = out[i].stored == out[i].host && ConvertsAsCopy(r.type);
    } else if (r.kind == Kind::Words0052) {
      out[i].convertedStored = out[i].stored;
      out[i].convertedHost = static_cast<std::uint16_t>(2 * OdsMemSize(ods::kWord) + 4 * OdsMemSize(ods::kDword));
    }
  }
  return out;
}

// Made once at load (the structure services' tables are constant): every
// record read or written asks for them.
const SizeTable kSizes = MakeSizes();

const FixedSizes& SizesOf(const Row& row) { return kSizes[static_cast<std::size_t>(&row - kRows.data())]; }

std::uint16_t StoredFixed(const Row& row) { return SizesOf(row).stored; }

std::uint16_t HostFixed(const Row& row) { return SizesOf(row).host; }

// Writes a changed memory or stored length into a record's header.
void WriteHeaderLength(std::uint8_t* record, std::uint16_t signature, std::uint32_t length) {
  if (signature == SigTableEnd2) {
    record[1] = static_cast<std::uint8_t>(length);
    return;
  }
  switch (signature >> 8) {
    case 0x00:
      PutU32(record, 4, length);
      break;
    case 0xFF:
      PutU16(record, 2, static_cast<std::uint16_t>(length));
      break;
    default:
      record[1] = static_cast<std::uint8_t>(length);
      break;
  }
}

std::uint8_t* ScratchBlock(ItemBase* item, int which) {
  ItemStateBlock* state = item->state;
  if (state->workBuffer[which] != nullptr) return static_cast<std::uint8_t*>(state->workBuffer[which]);
  KeldoBlock* block = KeldoAllocateSmallBlock(item->session, __LINE__, "rtitemi", kPlatformBlockMax, 0);
  if (block == nullptr) return nullptr;
  if (block->data == nullptr) {
    KeldoReleaseBlock(item->session, block);
    return nullptr;
  }
  state->workBlock[which] = block;
  state->workBuffer[which] = block->data;
  return static_cast<std::uint8_t*>(block->data);
}

// One direction of the conversion: reading structures from stored form into
// memory form, or writing them from memory form into stored form. Each part
// moves both positions; nothing is read or written past the record.
class Converter {
 public:
  Converter(bool toHost, const std::uint8_t* source, std::uint32_t sourceLength, std::uint8_t* target,
            std::uint32_t targetCapacity)
      : toHost_(toHost), source_(source), sourceLength_(sourceLength), target_(target),
        targetCapacity_(targetCapacity) {}

  // One structure (or `count` of them) of `type`.
  bool Structure(std::uint16_t type, std::uint16_t count = 1) {
    const std::uint32_t stored = std::uint32_t{OdsLength(type)} * count;
    const std::uint32_t memory = std::uint32_t{OdsMemSize(type)} * count;
    if (stored == 0 || !Fits(toHost_ ? stored : memory, toHost_ ? memory : stored)) return false;
    if (toHost_) {
      const std::uint8_t* cursor = source_ + sourceUsed_;
      if (OdsRead(&cursor, type, target_ + targetUsed_, count) != 0) return false;
    } else {
      std::uint8_t* cursor = target_ + targetUsed_;
      if (OdsWrite(type, &cursor, source_ + sourceUsed_, count) != 0) return false;
    }
    Advance(toHost_ ? stored : memory, toHost_ ? memory : stored);
    return true;
  }
  // Bytes that are the same in both forms.
  bool Copy(std::uint32_t bytes) {
    if (!Fits(bytes, bytes)) return false;
    if (bytes != 0) std::memcpy(target_ + targetUsed_, source_ + sourceUsed_, bytes);
    Advance(bytes, bytes);
    return true;
  }
  // The variable part: whatever is left.
  void Rest() { Copy(sourceLength_ - sourceUsed_); }

  std::uint32_t targetLength() const { return targetUsed_; }
  // The memory form of the fixed part, wherever it lies in this direction.
  const std::uint8_t* memoryForm() const { return toHost_ ? target_ : source_; }
  std::uint32_t sourceLeft() const { return sourceLength_ - sourceUsed_; }
  bool toHost() const { return toHost_; }

 private:
  bool Fits(std::uint32_t sourceBytes, std::uint32_t targetBytes) const {
    return sourceBytes <= sourceLength_ - sourceUsed_ && targetBytes <= targetCapacity_ - targetUsed_;
  }
  void Advance(std::uint32_t source, std::uint32_t target) {
    sourceUsed_ += source;
    targetUsed_ += target;
  }

  bool toHost_;
  const std::uint8_t* source_;
  std::uint32_t sourceLength_;
  std::uint32_t sourceUsed_ = 0;
  std::uint8_t* target_;
  std::uint32_t targetCapacity_;
  std::uint32_t targetUsed_ = 0;
};

// The parts that follow the fixed part of the type-631 group: two plain
// runs, then by kind a structure or a word, then a third run. A part that
// does not fit ends the parts; the rest is the variable part.
void Group631Parts(Converter& c) {
  const std::uint8_t* fixed = c.memoryForm();
  const std::uint32_t flags = GetU32(fixed, 4);
  const std::uint16_t kind = GetU16(fixed, 8);
  const std::uint16_t l3 = GetU16(fixed, 12);
  const std::uint16_t l1 = GetU16(fixed, 14);
  const std::uint16_t l2 = GetU16(fixed, 16);
  if (!c.Copy(l1) || !c.Copy(l2)) return;
  switch (kind) {
    case 1:
    case 5:
      c.Copy(l3);
      break;
    case 2:
      if (((flags & 0x2) != 0 ? c.Structure(ods::kNoteLink) : c.Structure(ods::kWord))) c.Copy(l3);
      break;
    case 3:
      if (c.Structure(ods::kReplicaId)) c.Copy(l3);
      break;
    default:
      break;
  }
}

// Converts one record; false when a structure cannot be converted.
bool Convert(const Row& row, Converter& c, std::uint32_t memoryLength) {
  switch (row.kind) {
    case Kind::Plain:
      if (!c.Structure(row.type)) return false;
      break;
    case Kind::Words0052:
      if (!c.Structure(ods::kWord, 2) || !c.Structure(ods::kDword, 4)) return false;
      break;
    case Kind::PabDefinition: {
      if (!c.Structure(ods::kPabDefinition)) return false;
      // Six margin words and two extension dwords, as far as the record holds them.
      const std::uint32_t fixed = OdsMemSize(ods::kPabDefinition);
      const std::uint32_t stored = OdsLength(ods::kPabDefinition);
      const std::uint32_t length = c.toHost() ? c.sourceLeft() + stored : memoryLength;
      const std::uint32_t base = c.toHost() ? stored : fixed;
      if (length >= base + 12 && c.Structure(ods::kWord, 6) && length >= base + 16 && c.Structure(ods::kDword) &&
          length >= base + 20)
        c.Structure(ods::kDword);
      break;
    }
    case Kind::NamedStyle:
      if (!c.Structure(ods::kNamedStyle)) return false;
      if (c.sourceLeft() >= 2) c.Structure(ods::kWord);
      break;
    case Kind::Group631:
      if (!c.Structure(ods::kResourceRef)) return false;
      Group631Parts(c);
      break;
  }
  c.Rest();
  return true;
}

}  // namespace

std::uint16_t CanonicalRecordSize(const ItemBase*, std::uint16_t signature, std::uint16_t defaultSize) {
  const Row* row = FindRow(signature);
  return row == nullptr ? defaultSize : StoredFixed(*row);
}

std::uint16_t HostRecordSize(const ItemBase*, std::uint16_t signature, std::uint16_t defaultSize) {
  const Row* row = FindRow(signature);
  return row == nullptr ? defaultSize : HostFixed(*row);
}

std::uint32_t StoredRecordLength(std::uint16_t signature, std::uint32_t memoryLength) {
  const Row* row = FindRow(signature);
  if (row == nullptr) return memoryLength;
  const std::uint32_t host = HostFixed(*row);
  if (memoryLength < host) return memoryLength;  // a short record stays as it is
  return memoryLength - host + StoredFixed(*row);
}

namespace {

bool CopiesAs(const Row* row, std::uint32_t length, bool fromStored) {
  return row == nullptr || length < (fromStored ? StoredFixed(*row) : HostFixed(*row)) || SizesOf(*row).sameBytes;
}

// Stored -> memory form into `out` (room for `capacity`); false when the
// record does not convert or does not fit.
bool HostInto(const Row* row, const std::uint8_t* stored, std::uint16_t signature, std::uint32_t* length,
              std::uint8_t* out, std::uint32_t capacity) {
  const std::uint32_t len = *length;
  if (CopiesAs(row, len, true)) {
    if (len > capacity) return false;
    std::memcpy(out, stored, len);
    return true;
  }
  Converter c(true, stored, len, out, capacity);
  if (!Convert(*row, c, 0)) return false;
  if (c.targetLength() != len) {
    *length = c.targetLength();
    WriteHeaderLength(out, signature, *length);
  }
  return true;
}

// The length of the other form, when the kind's fixed part is all that
// converts; false when only converting tells.
bool OtherLengthKnown(std::uint16_t signature, std::uint32_t length, bool toHost, std::uint32_t* other) {
  const Row* row = FindRow(signature);
  if (row == nullptr) {
    *other = length;
    return true;
  }
  const FixedSizes& sizes = SizesOf(*row);
  if (length < (toHost ? sizes.stored : sizes.host)) {
    *other = length;  // a short record stays as it is
    return true;
  }
  if (sizes.convertedStored == 0) return false;
  *other = toHost ? length - sizes.convertedStored + sizes.convertedHost
                  : length - sizes.convertedHost + sizes.convertedStored;
  return true;
}

}  // namespace

bool StoredFormIsCopy(std::uint16_t signature, std::uint32_t storedLength) {
  return CopiesAs(FindRow(signature), storedLength, true);
}

bool MemoryFormIsCopy(std::uint16_t signature, std::uint32_t memoryLength) {
  return CopiesAs(FindRow(signature), memoryLength, false);
}

const std::uint8_t* RecordToHost(ItemBase* item, const std::uint8_t* stored, std::uint16_t signature,
                                 std::uint32_t* length) {
  if (length == nullptr || item == nullptr || item->state == nullptr || stored == nullptr) return nullptr;
  if (*length > kMaxMemoryRecord) return nullptr;
  std::uint8_t* out = ScratchBlock(item, kConversionOutput);
  if (out == nullptr) return nullptr;
  return HostInto(FindRow(signature), stored, signature, length, out, kPlatformBlockMax) ? out : nullptr;
}

bool HostLengthKnown(std::uint16_t signature, std::uint32_t storedLength, std::uint32_t* memoryLength) {
  return OtherLengthKnown(signature, storedLength, true, memoryLength);
}

bool StoredLengthKnown(std::uint16_t signature, std::uint32_t memoryLength, std::uint32_t* storedLength) {
  return OtherLengthKnown(signature, memoryLength, false, storedLength);
}

bool RecordToHostAt(const std::uint8_t* stored, std::uint16_t signature, std::uint32_t* length,
                    std::uint8_t* target, std::uint32_t capacity) {
  if (length == nullptr || stored == nullptr || target == nullptr || *length > kMaxMemoryRecord) return false;
  return HostInto(FindRow(signature), stored, signature, length, target, capacity);
}

bool RecordToCanonicalAt(const std::uint8_t* record, std::uint16_t signature, std::uint32_t* length,
                         std::uint8_t* target, std::uint32_t capacity) {
  if (length == nullptr || record == nullptr || target == nullptr) return false;
  const std::uint32_t len = *length;
  if (len > kMaxMemoryRecord) return false;
  const Row* row = FindRow(signature);
  if (CopiesAs(row, len, false)) {
    if (len > capacity) return false;
    std::memcpy(target, record, len);
    return true;
  }
  // A header that must say another length needs the record copied first.
  if (len - HostFixed(*row) + StoredFixed(*row) != len) return false;
  Converter c(false, record, len, target, capacity);
  if (!Convert(*row, c, len)) return false;
  *length = c.targetLength();
  return true;
}

bool RecordToCanonicalVia(const std::uint8_t* record, std::uint16_t signature, std::uint32_t* length,
                          std::uint8_t* scratch, std::uint8_t* target, std::uint32_t capacity) {
  if (length == nullptr || record == nullptr || scratch == nullptr || target == nullptr) return false;
  const std::uint32_t len = *length;
  if (len > kMaxMemoryRecord) return false;
  const Row* row = FindRow(signature);
  if (CopiesAs(row, len, false)) return RecordToCanonicalAt(record, signature, length, target, capacity);
  std::memcpy(scratch, record, len);
  WriteHeaderLength(scratch, signature, len - HostFixed(*row) + StoredFixed(*row));
  Converter c(false, scratch, len, target, capacity);
  if (!Convert(*row, c, len)) return false;
  *length = c.targetLength();
  return true;
}

const std::uint8_t* RecordToCanonical(ItemBase* item, const std::uint8_t* record, std::uint16_t signature,
                                      std::uint32_t* length) {
  if (length == nullptr || item == nullptr || item->state == nullptr || record == nullptr) return nullptr;
  const std::uint32_t len = *length;
  if (len > kMaxMemoryRecord) return nullptr;
  // A kind without a structure reads the same in both forms: no copy.
  const Row* row = FindRow(signature);
  if (row == nullptr) return record;
  std::uint8_t* out = ScratchBlock(item, kConversionOutput);
  std::uint8_t* in = ScratchBlock(item, kConversionInput);
  if (out == nullptr || in == nullptr) return nullptr;
  if (len < HostFixed(*row)) {
    std::memcpy(out, record, len);
    return out;
  }
  // The record is read in place unless its header must say another length.
  const std::uint32_t storedLength = len - HostFixed(*row) + StoredFixed(*row);
  const std::uint8_t* source = record;
  if (storedLength != len) {
    std::memcpy(in, record, len);
    WriteHeaderLength(in, signature, storedLength);
    source = in;
  }
  Converter c(false, source, len, out, kPlatformBlockMax);
  if (!Convert(*row, c, len)) return nullptr;
  *length = c.targetLength();
  return out;
}

std::uint32_t CanonicalRunLength(const ItemBase*, const StorageSegment* segment, const RecordNode* node) {
  std::uint32_t total = OdsLength(ods::kWord);
  const std::uint32_t first = segment != nullptr ? segment->firstRecordNumber : 0;
  for (const RecordNode* n = node; n != nullptr; n = n->previous) {
    std::uint32_t stored = StoredRecordLength(n->signature, n->length);
    if ((stored & 1u) != 0) ++stored;
    total += stored;
    if (n->recordNumber <= first) break;
  }
  return total;
}

void ReleaseConversionBlocks(ItemBase* item) {
  if (item == nullptr || item->state == nullptr) return;
  for (int which : {kConversionOutput, kConversionInput}) {
    if (item->state->workBlock[which] != nullptr) KeldoReleaseBlock(item->session, item->state->workBlock[which]);
    item->state->workBlock[which] = nullptr;
    item->state->workBuffer[which] = nullptr;
  }
}

}  // namespace vorta
