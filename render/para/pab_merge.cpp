#include "render/para/pab_merge.h"

#include <algorithm>
#include <bitset>
#include <cstring>
#include <memory>
#include <vector>

#include "foundation/base/memory.h"
#include "render/base/records.h"
#include "render/base/pab_tables.h"
#include "richtext/records/chain/core/signatures.h"

namespace vorta {
namespace {

constexpr std::uint16_t kSigStyleName = 166;
constexpr std::uint32_t kIdSpace = 65536;

bool Zeroish(std::uint16_t v) { return v == 0 || v == 1440; }

// The bits and words of one of the two indent pairs of the second flags.
struct IndentPair {
  std::uint16_t offsetBit, percentBit, defaultBit;
  std::uint32_t offsetWord, percentWord;
};
constexpr IndentPair kLeftPair{0x4, 0x8, 0x100, 72, 74};
constexpr IndentPair kFirstPair{0x10, 0x20, 0x200, 76, 78};

bool PairConflicts(const RecordNode* c, const RecordNode* b, const IndentPair& k) {
  const std::uint16_t fc = RecordWord(c, pab::kFlags2), fb = RecordWord(b, pab::kFlags2);
  const bool cDefault = (fc & k.defaultBit) != 0, bDefault = (fb & k.defaultBit) != 0;
  const std::uint16_t cp = RecordWord(c, k.offsetWord), bp = RecordWord(b, k.offsetWord);
  const std::uint16_t cq = RecordWord(c, k.percentWord), bq = RecordWord(b, k.percentWord);
  if ((fc & k.offsetBit) != 0) {
    if ((fb & k.offsetBit) == 0 || bp == cp)
      return (fb & k.percentBit) != 0 && (cDefault || Zeroish(cp)) && bq != 0 && !bDefault;
    return (!cDefault && !bDefault) || ((!cDefault || !Zeroish(bp)) && (!bDefault || !Zeroish(cp)));
  }
  if ((fc & k.percentBit) != 0) {
    if ((fb & k.percentBit) == 0 || cq == bq)
      return (fb & k.offsetBit) != 0 && (cDefault || cq == 0) && !Zeroish(bp) && !bDefault;
    return (!cDefault && !bDefault) || ((!cDefault || bq != 0) && (!bDefault || cq != 0));
  }
  return false;
}

// A margin word that differs, unless the side whose default bit is set
// meets a margin of 0 or one inch on the other side.
bool MarginDiffers(const RecordNode* c, const RecordNode* b, std::uint32_t word, std::uint16_t defaultBit) {
  const std::uint16_t cv = RecordWord(c, word), bv = RecordWord(b, word);
  if (cv == bv) return false;
  const bool cDefault = (RecordWord(c, pab::kFlags2) & defaultBit) != 0;
  const bool bDefault = (RecordWord(b, pab::kFlags2) & defaultBit) != 0;
  return !((cDefault && Zeroish(bv)) || (bDefault && Zeroish(cv)));
}

// The tables of a merge; whatever the merge leaves, the lookups over them
// make their index again.
struct MergeTables {
  KeldoSession* session;
  RenderContext* c;
  ~MergeTables() { ForgetPabIdIndex(c); }
  void release(void*& table) {
    if (table != nullptr) KeldoFree(session, __LINE__, __FILE_NAME__, table);
    table = nullptr;
  }
  void releaseAll() {
    ForgetPabIdIndex(c);
    release(c->run.paragraphDefinitions);
    release(c->run.paragraphIdsFrom);
    release(c->run.paragraphIdsTo);
    c->run.paragraphDefinitionCount = 0;
    c->run.paragraphIdCount = 0;
  }
};

void PutWord(RecordNode* r, std::uint32_t offset, std::uint16_t v) {
  if (r->data == nullptr || offset + 2 > r->length) return;
  r->data[offset] = static_cast<std::uint8_t>(v);
  r->data[offset + 1] = static_cast<std::uint8_t>(v >> 8);
}

}  // namespace

bool PabDefinitionsDiffer(const RecordNode* c, const RecordNode* b, bool respectHidden) {
  const std::uint16_t fc = RecordWord(c, pab::kFlags), fb = RecordWord(b, pab::kFlags);
  const std::uint16_t gc = RecordWord(c, pab::kFlags2), gb = RecordWord(b, pab::kFlags2);
  auto differs = [&](std::uint32_t word) { return RecordWord(c, word) != RecordWord(b, word); };
  if ((fc & 0x1400) != 0 && (fb & 0x1400) != 0) return true;
  if (differs(2) || differs(pab::kJustify)) return true;
  if (differs(pab::kTabCount) ||
      (RecordWord(c, pab::kTabCount) != 0 && RecordLong(c, pab::kTabKinds) != RecordLong(b, pab::kTabKinds)))
    return true;
  if (differs(pab::kLineSpacing) || differs(pab::kSpaceBefore) || differs(pab::kSpaceAfter)) return true;
  if (((fc | fb) & pab::kHideIf) != 0) return true;
  if ((fc != fb || gc != gb) &&
      ((fc & 0x1400) != (fb & 0x1400) || (gc & 0x3802) != (gb & 0x3802) ||
       (respectHidden && (fc & 0xEA70) != (fb & 0xEA70))))
    return true;
  if (MarginDiffers(c, b, pab::kLeft, pab::kLeftDefault)) return true;
  if (MarginDiffers(c, b, pab::kFirstLeft, pab::kFirstDefault)) return true;
  if (differs(pab::kRight)) return true;
  if (c->length > 72) {
    if (PairConflicts(c, b, kLeftPair) || PairConflicts(c, b, kFirstPair)) return true;
    const std::uint16_t c80 = RecordWord(c, 80), b80 = RecordWord(b, 80);
    if ((gc & 0x40) != 0 && c80 != b80 && c80 != 0 && b80 != 0) return true;
    const std::uint16_t c82 = RecordWord(c, 82), b82 = RecordWord(b, 82);
    auto percent = [](std::uint16_t v) { return v != 0 && v <= 99; };
    if ((gc & 0x80) != 0 && c82 != b82 && percent(c82) && percent(b82)) return true;
  }
  // A page break and the reading order are part of the paragraph's look:
  // merged away, either would land on every paragraph of the other
  // definition.
  return ((fc ^ fb) & (0x2 | pab::kPageBreak)) != 0 || ((gc ^ gb) & pab::kRightToLeft) != 0;
}

Status MergePabDefinitionsOf(KeldoSession* session, RecordNode* first, RenderContext* c) {
  MergeTables tables{session, c};
  RenderRunState& run = c->run;
  tables.releaseAll();
  auto* list = static_cast<RecordNode**>(
      KeldoAllocate(session, __LINE__, __FILE_NAME__, kMergedPabLimit * sizeof(RecordNode*), 1));
  if (list == nullptr) {
    KeldoFreeUpExcess(session, 1, 4096);
    list = static_cast<RecordNode**>(
        KeldoAllocate(session, __LINE__, __FILE_NAME__, kMergedPabLimit * sizeof(RecordNode*), 1));
    if (list == nullptr) return lib::kNoMemory;
  }
  run.paragraphDefinitions = list;

  // One walk: the ids a hide-when formula names (however many), the first
  // definition of each id and whether a paragraph after it refers to the
  // id, and the records whose ids a merge rewrites. Only an id's first
  // definition can be listed: no reference comes after a later one that
  // does not come after the first.
  auto hidden = std::make_unique<std::bitset<kIdSpace>>();
  auto defined = std::make_unique<std::bitset<kIdSpace>>();
  auto referenced = std::make_unique<std::bitset<kIdSpace>>();
  std::vector<RecordNode*> definitions;
  std::vector<RecordNode*> carriers;
  for (RecordNode* r = first; r != nullptr; r = r->next) {
    switch (r->signature) {
      case SigHideFormula:
        hidden->set(RecordWord(r, 4));
        carriers.push_back(r);
        break;
      case SigPabReference:
        if (const std::uint16_t id = RecordWord(r, 2); defined->test(id)) referenced->set(id);
        carriers.push_back(r);
        break;
      case SigHideFormulaRef:
      case kSigStyleName: carriers.push_back(r); break;
      case SigPabDefinition:
        if (const std::uint16_t id = RecordWord(r, pab::kId); !defined->test(id)) {
          defined->set(id);
          definitions.push_back(r);
        }
        break;
      default: break;
    }
  }
  // The definitions a later paragraph refers to.
  std::uint16_t count = 0;
  for (RecordNode* d : definitions) {
    if (count >= kMergedPabLimit) break;
    if (referenced->test(RecordWord(d, pab::kId))) list[count++] = d;
  }
  run.paragraphDefinitionCount = count;
  if (count < 2) {
    tables.release(run.paragraphDefinitions);
    run.paragraphDefinitionCount = 0;
    return 0;
  }
  auto* from = static_cast<std::uint16_t*>(KeldoAllocate(session, __LINE__, __FILE_NAME__, 2u * count, 1));
  auto* to = static_cast<std::uint16_t*>(KeldoAllocate(session, __LINE__, __FILE_NAME__, 2u * count, 1));
  run.paragraphIdsFrom = from;
  run.paragraphIdsTo = to;
  if (from == nullptr || to == nullptr) {
    tables.releaseAll();
    return lib::kNoMemory;
  }

  const bool respectHidden = (c->flags2 & rf2::kRespectHideWhen) != 0;
  auto inTable = std::make_unique<std::bitset<kIdSpace>>();
  std::uint16_t entries = 0;
  auto add = [&](std::uint16_t oldId, std::uint16_t newId) {
    from[entries] = oldId;
    to[entries] = newId;
    ++entries;
    inTable->set(oldId);
    inTable->set(newId);
  };
  for (std::uint16_t i = 0; i < count && entries < count; ++i) {
    const RecordNode* b = list[i];
    const std::uint16_t bid = RecordWord(b, pab::kId);
    if (inTable->test(bid)) continue;
    add(bid, bid);
    if (hidden->test(bid)) continue;
    for (std::uint16_t j = static_cast<std::uint16_t>(i + 1); j < count && entries < count; ++j) {
      const RecordNode* later = list[j];
      const std::uint16_t cid = RecordWord(later, pab::kId);
      if (cid == bid || inTable->test(cid) || hidden->test(cid)) continue;
      if (!PabDefinitionsDiffer(later, b, respectHidden)) add(cid, bid);
    }
  }
  run.paragraphIdCount = entries;
  if (entries == 0) return 0;

  // Every id of the chain through one table over the ids from the lowest to
  // the highest the merge names (the first entry of an id wins).
  const auto [lowest, highest] = std::minmax_element(from, from + entries);
  const std::uint16_t base = *lowest;
  std::vector<std::uint16_t> remap(*highest - base + 1u);
  for (std::size_t i = 0; i < remap.size(); ++i) remap[i] = static_cast<std::uint16_t>(base + i);
  for (std::uint16_t k = entries; k-- > 0;) remap[from[k] - base] = to[k];
  auto rewrite = [&](RecordNode* r, std::uint32_t offset) {
    const std::uint16_t id = RecordWord(r, offset);
    if (id >= base && std::size_t{id} - base < remap.size()) PutWord(r, offset, remap[id - base]);
  };
  for (RecordNode* r : carriers) {
    switch (r->signature) {
      case SigPabReference: rewrite(r, 2); break;
      case SigHideFormula: rewrite(r, 4); break;
      case SigHideFormulaRef:
        rewrite(r, 2);
        rewrite(r, 4);
        break;
      default: rewrite(r, 8); break;
    }
  }
  return 0;
}

}  // namespace vorta
