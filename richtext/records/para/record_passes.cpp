/*
 * Answers three questions about a chain of rich-text records: whether a signature marks a hotspot,
 * how large a graphic is, and which paragraph definitions can stand in for one another. The
 * graphic walk collects a width and a height from whichever records offer them and stops once it
 * has both, while the caller's own values serve as the fallback. The merge first lists the
 * definitions that are referred to, then compares them in pairs into an id map, and last rewrites
 * the ids inside the records. Record data is changed in place and records are neither added nor
 * removed.
 */
#include "richtext/records/para/record_passes.h"

#include <cstring>
#include <memory>
#include <new>

#include "foundation/base/le_bytes.h"
#include "richtext/records/para/pab_definition.h"
#include "richtext/records/chain/core/record_chain.h"
#include "richtext/records/chain/core/signatures.h"

namespace vorta {
namespace {

constexpr std::uint16_t kDefaultSize = 100;
constexpr std::uint16_t SigPabIdWord4 = 0xFFBB;  // definition id at 4
constexpr std::uint16_t SigPabIdPair = 188;      // ids at 2 and 4
constexpr std::size_t kMaxListedPabs = 2048;

std::uint16_t BigEndian16(const std::uint8_t* p) { return static_cast<std::uint16_t>((p[0] << 8) | p[1]); }

// The markers C0 to CF without C4, C8 and CC, which JPEG uses for other purposes and which carry
// no frame size.
bool IsStartOfFrame(std::uint8_t m) {
  return (m >= 0xC0 && m <= 0xC3) || (m >= 0xC5 && m <= 0xC7) || (m >= 0xC9 && m <= 0xCB) ||
         (m >= 0xCD && m <= 0xCF);
}

// Collects the two dimensions separately: the first nonzero value offered for each one wins and
// zeros are ignored, so width and height may come from different records. What nobody supplies
// keeps the value the caller's variable already held.
struct Size {
  std::uint16_t* width;
  std::uint16_t* height;
  bool haveWidth = false;
  bool haveHeight = false;
  void Width(std::uint16_t v) {
    if (v != 0 && !haveWidth) {
      *width = v;
      haveWidth = true;
    }
  }
  void Height(std::uint16_t v) {
    if (v != 0 && !haveHeight) {
      *height = v;
      haveHeight = true;
    }
  }
  bool Done() const { return haveWidth && haveHeight; }
};

// A JPEG start-of-frame in one segment's data.
void ScanJpeg(const std::uint8_t* data, std::size_t size, Size& s) {
  // Two bytes are skipped for the start-of-image marker, which has no length field.
  std::size_t pos = 2;
  while (pos + 10 < size) {
    while (pos + 1 < size && !(data[pos] == 0xFF && data[pos + 1] != 0xFF)) ++pos;
    // Here `m` is the marker code behind its 0xFF. The segment length lies at m + 1, the sample
    // precision at m + 3, the height at m + 4 and the width at m + 6, so the last byte read is m +
    // 7.
    const std::size_t m = pos + 1;
    if (m + 7 >= size) return;
    if (IsStartOfFrame(data[m])) {
      s.Height(BigEndian16(data + m + 4));
      s.Width(BigEndian16(data + m + 6));
      return;
    }
    // The segment length counts its own two bytes. With a marker code at 3 and a length of 16 the
    // next marker starts at 3 + 1 + 16 = 20.
    const std::size_t next = m + 1 + BigEndian16(data + m + 1);
    if (next <= pos) return;
    pos = next;
  }
}

}  // namespace

bool IsHotspotBeginRecord(std::uint16_t sig) {
  return sig == SigHotspotBeginOld || sig == SigHotspotBegin || sig == SigHotspotBegin3 || sig == SigHotspotBegin2;
}
bool IsHotspotEndRecord(std::uint16_t sig) { return IsHotspotEndSignature(sig); }
bool IsHotspotRecord(std::uint16_t sig) { return IsHotspotBeginRecord(sig) || IsHotspotEndRecord(sig); }

Status GetGifDimensions(const std::uint8_t* data, std::size_t length, std::uint16_t* width,
                        std::uint16_t* height) {
  if (width == nullptr || height == nullptr) return lib::kMissing;
  // Only a zero is replaced, so a nonzero size passed in survives as the fallback when the data is
  // not a GIF. The status is 0 in that case too.
  if (*width == 0) *width = kDefaultSize;
  if (*height == 0) *height = kDefaultSize;
  if (data != nullptr && length >= 10 && std::memcmp(data, "GIF", 3) == 0) {
    *width = GetU16(data, 6);
    *height = GetU16(data, 8);
  }
  return 0;
}

Status GetGraphicDimensions(const RecordNode* node, std::uint16_t* width, std::uint16_t* height) {
  if (width == nullptr || height == nullptr) return lib::kMissing;
  if (*width == 0) *width = kDefaultSize;
  if (*height == 0) *height = kDefaultSize;
  Size s{width, height};
  bool typeKnown = false;
  // Records without data are passed over, and the length tests below guard each fixed offset, so a
  // short record contributes nothing and the walk goes on.
  for (; node != nullptr && !s.Done(); node = node->next) {
    const std::uint8_t* d = node->data;
    const std::uint32_t n = node->length;
    if (d == nullptr) continue;
    switch (node->signature) {
      case SigGraphic:
        if (n >= 28) {
          s.Width(GetU16(d, 24));
          s.Height(GetU16(d, 26));
        }
        break;
      case SigPicture:
        // The size in this record counts only when the word at 24 is nonzero; otherwise later
        // records may still supply it.
        if (n >= 26 && GetU16(d, 24) != 0) {
          s.Width(GetU16(d, 8));
          s.Height(GetU16(d, 10));
        }
        break;
      case SigImageHeader:
        if (n >= 14) {
          s.Width(GetU16(d, 10));
          s.Height(GetU16(d, 12));
          // From here on image segments are not searched, even if the header gave a zero
          // dimension.
          typeKnown = true;
        }
        break;
      case SigImageSegment: {
        if (typeKnown || n < 12) break;
        std::size_t size = GetU16(d, 8);
        // The stated data size is held to the bytes that follow the 12-byte head. The test for n <
        // 12 above keeps the subtraction from wrapping.
        if (size > n - 12) size = n - 12;
        const std::uint8_t* image = d + 12;
        if (size >= 10 && std::memcmp(image, "GIF", 3) == 0) {
          s.Width(GetU16(image, 6));
          s.Height(GetU16(image, 8));
          typeKnown = true;
        } else if (size >= 2 && image[0] == 'B' && image[1] == 'M') {
          // A bitmap supplies no size here; marking the type as known only keeps the following
          // segments from being scanned as JPEG data.
          typeKnown = true;
        } else {
          ScanJpeg(image, size, s);
        }
        break;
      }
      default:
        break;
    }
  }
  return 0;
}

namespace {

// Offsets up to 1440 and those flagged as default form one group, within which the margin rules
// below may accept differing values.
bool Near(const PabDefinition& d) {
  return d.LeftMarginOffset <= 1440 || (d.Flags2 & pab_flag2::LmDefault) != 0;
}
bool Has(const PabDefinition& d, std::uint16_t bit) { return (d.Flags2 & bit) != 0; }

// Rules 7 and 9 for a definition `a` with the percentage bit against `b`.
bool PercentRule(const PabDefinition& a, const PabDefinition& b, std::uint16_t percentBit,
                 std::uint16_t offsetBit, std::uint16_t aPercent, std::uint16_t bPercent,
                 std::uint16_t bOffset, std::uint16_t defaultBit) {
  // When `b` has the percentage bit as well, the two percentages must agree.
  const bool first = !Has(b, percentBit) || aPercent == bPercent || (aPercent == 0 && bPercent == 0);
  // When `b` has an offset instead, that offset must be at most 1440 and aPercent must be 0,
  // unless `a` carries the default bit, which waives both. So 10 percent against an offset of 720
  // passes only with that bit.
  const bool second = !Has(b, offsetBit) ||
                      ((bOffset <= 1440 || Has(a, defaultBit)) && (aPercent == 0 || Has(a, defaultBit)));
  return first && second;
}

// Tells whether references to the later definition L may point at the earlier E. Cheap field
// comparisons come first, then the flags, then one rule for each margin, and the first mismatch
// ends the test. The order of the arguments matters, since some rules look at the bits of L alone.
bool Equivalent(const PabDefinition& L, const PabDefinition& E) {
  using namespace pab_flag2;
  if (L.Length != E.Length || L.Justify != E.Justify || L.TabCount != E.TabCount || L.InterLine != E.InterLine ||
      L.Above != E.Above || L.Below != E.Below)
    return false;
  if (L.TabCount != 0) {
    if (L.TabTypes != E.TabTypes) return false;
    // Stops at other places are other paragraphs.
    for (int i = 0; i < L.TabCount && i < kPabMaxTabs; ++i)
      if (L.Tabs[i] != E.Tabs[i]) return false;
  }
  // A HideIf flag on either side rules out a merge, even between otherwise identical definitions.
  if ((L.Flags & pab_flag::HideIf) || (E.Flags & pab_flag::HideIf)) return false;
  const bool flagsEqual = L.Flags == E.Flags && L.Flags2 == E.Flags2;
  // Unequal flags still pass when they agree in every bit of these masks. By this test a
  // difference in bit 0x0001 of Flags is tolerated, while one in bit 0x0010 is not.
  if (!flagsEqual && !((L.Flags & 0x1400) == (E.Flags & 0x1400) && (L.Flags2 & 0x3802) == (E.Flags2 & 0x3802) &&
                       (L.Flags & 0xEA70) == (E.Flags & 0xEA70)))
    return false;
  // The lengths are known to be equal here, so testing L covers both; definitions this short are
  // settled without the margin rules.
  if (L.Length <= kPabLengthFixed) return true;
  if (Has(L, LmOffset)) {
    // Offsets of 720 and 1080 are both near, so they pass if either side has LmDefault and fail if
    // neither has.
    const bool a = !Has(E, LmOffset) || L.LeftMarginOffset == E.LeftMarginOffset ||
                   (Near(L) && Near(E) && (Has(L, LmDefault) || Has(E, LmDefault)));
    const bool b = !Has(E, LmPercent) || (Near(L) && (E.LeftMarginPercent == 0 || Has(E, LmDefault)));
    if (!a || !b) return false;
  }
  if (Has(E, LmOffset)) {
    const bool a = !Has(L, LmOffset) || L.LeftMarginOffset == E.LeftMarginOffset || (Near(L) && Near(E));
    const bool b = !Has(L, LmPercent) || (Near(E) && (L.LeftMarginPercent == 0 || Has(L, LmDefault)));
    if (!a || !b) return false;
  }
  if (Has(L, LmfOffset)) {
    // First-line offsets of 0, 1440 or the definition's own left margin are interchangeable: 0
    // matches 1440, but 0 does not match 720 when the left margin is 1440.
    auto fine = [](const PabDefinition& d) {
      return d.FirstLeftMarginOffset == 0 || d.FirstLeftMarginOffset == 1440 ||
             d.FirstLeftMarginOffset == d.LeftMarginOffset;
    };
    if (L.FirstLeftMarginOffset != E.FirstLeftMarginOffset && !(fine(L) && fine(E))) return false;
  }
  if (Has(L, LmPercent) && !PercentRule(L, E, LmPercent, LmOffset, L.LeftMarginPercent, E.LeftMarginPercent,
                                        E.LeftMarginOffset, LmDefault))
    return false;
  if (Has(E, LmPercent) && !PercentRule(E, L, LmPercent, LmOffset, E.LeftMarginPercent, L.LeftMarginPercent,
                                        L.LeftMarginOffset, LmDefault))
    return false;
  if (Has(L, LmfPercent) && !PercentRule(L, E, LmfPercent, LmfOffset, L.FirstLeftMarginPercent,
                                         E.FirstLeftMarginPercent, E.FirstLeftMarginOffset, LmfDefault))
    return false;
  if (Has(E, LmfPercent) && !PercentRule(E, L, LmfPercent, LmfOffset, E.FirstLeftMarginPercent,
                                         L.FirstLeftMarginPercent, L.FirstLeftMarginOffset, LmfDefault))
    return false;
  if (Has(L, RmOffset) && L.RightMarginOffset != E.RightMarginOffset &&
      !(L.RightMarginOffset == 0 && E.RightMarginOffset == 0))
    return false;
  if (Has(L, RmPercent)) {
    // Percentages of 0 and of 100 or more count as the same: 0 matches 100, but not 50.
    auto wide = [](std::uint16_t p) { return p == 0 || p >= 100; };
    if (L.RightMarginPercent != E.RightMarginPercent && !(wide(L.RightMarginPercent) && wide(E.RightMarginPercent)))
      return false;
  }
  return true;
}

struct IdPair {
  std::uint16_t from;
  std::uint16_t to;
};

// Replaces the id at `offset` by the first matching pair and stops there, so a replaced id is not
// looked up again. A record too short for the id stays as it is.
void Remap(std::uint8_t* data, std::uint32_t length, std::size_t offset, const IdPair* map, std::size_t count) {
  if (offset + 2 > length) return;
  const std::uint16_t id = GetU16(data, offset);
  for (std::size_t i = 0; i < count; ++i)
    if (map[i].from == id) {
      PutU16(data, offset, map[i].to);
      return;
    }
}

// Looks only behind `node`, and only at reference records long enough to hold an id.
bool NamedLater(const RecordNode* node, std::uint16_t id) {
  for (const RecordNode* n = node->next; n != nullptr; n = n->next)
    if (n->signature == SigPabReference && n->data != nullptr && n->length >= 4 && GetU16(n->data, 2) == id)
      return true;
  return false;
}

}  // namespace

Status MergeEquivalentParagraphDefinitions(ParsedItem* records) {
  if (records == nullptr) return 0;
  // Both tables are allocated before the chain is touched, so running out of memory leaves the
  // records unchanged.
  std::unique_ptr<PabDefinition[]> listed(new (std::nothrow) PabDefinition[kMaxListedPabs]);
  std::unique_ptr<IdPair[]> map(new (std::nothrow) IdPair[kMaxListedPabs]);
  if (!listed || !map) return lib::kNoMemory;
  std::size_t count = 0;
  for (RecordNode* node = records->firstRecord; node != nullptr && count < kMaxListedPabs; node = node->next) {
    if (node->signature != SigPabDefinition || node->data == nullptr) continue;
    const PabDefinition pab = PabFromBytes(node->data, node->length);
    bool seen = false;
    // The first definition listed for an id stands for it; later ones with the same id are
    // skipped. Definitions beyond the table's capacity are not merged.
    for (std::size_t i = 0; i < count && !seen; ++i) seen = listed[i].Id == pab.Id;
    if (!seen && NamedLater(node, pab.Id)) listed[count++] = pab;
  }
  std::size_t pairs = 0;
  auto mapped = [&](std::uint16_t id) {
    for (std::size_t i = 0; i < pairs; ++i)
      if (map[i].from == id || map[i].to == id) return true;
    return false;
  };
  for (std::size_t e = 0; e < count; ++e) {
    const PabDefinition& E = listed[e];
    bool inFrom = false;
    for (std::size_t i = 0; i < pairs && !inFrom; ++i) inFrom = map[i].from == E.Id;
    // A definition not merged into another maps to itself, so rewriting keeps its references. With
    // ids 5, 6 and 7, where only 5 and 7 are equivalent, the map becomes 5 to 5, 7 to 5 and 6 to
    // 6.
    if (!inFrom && pairs < kMaxListedPabs) map[pairs++] = {E.Id, E.Id};
    for (std::size_t l = e + 1; l < count && pairs < kMaxListedPabs; ++l) {
      const PabDefinition& L = listed[l];
      if (L.Id == E.Id || mapped(L.Id)) continue;
      if (Equivalent(L, E)) map[pairs++] = {L.Id, E.Id};
    }
  }
  if (pairs == 0) return 0;
  // The ids sit at a different offset in each kind of record, and the pair record holds two.
  // Definition records are not rewritten and so keep their own ids.
  for (RecordNode* node = records->firstRecord; node != nullptr; node = node->next) {
    if (node->data == nullptr) continue;
    switch (node->signature) {
      case SigPabReference: Remap(node->data, node->length, 2, map.get(), pairs); break;
      case SigPabIdWord4: Remap(node->data, node->length, 4, map.get(), pairs); break;
      case SigPabIdPair:
        Remap(node->data, node->length, 2, map.get(), pairs);
        Remap(node->data, node->length, 4, map.get(), pairs);
        break;
      case SigNamedStyle: Remap(node->data, node->length, 8, map.get(), pairs); break;
      default: break;
    }
  }
  return 0;
}

}  // namespace vorta
