// Element recognition: the start and end tests of a clause.
#include "richtext/records/scan/element_recognition.h"

#include <string_view>

#include "foundation/base/le_bytes.h"
#include "platform/text/compare.h"
#include "platform/text/platform_set.h"
#include "richtext/records/scan/element_kind_table.h"
#include "richtext/records/scan/scan_signatures.h"

namespace vorta {

namespace {

using K = ElementKind;

constexpr std::uint16_t kPabFlagPageBreak = 0x0001;
constexpr std::uint16_t kPabFlagBullet = 0x0400;
constexpr std::uint16_t kPabFlagNumbered = 0x1000;
constexpr std::size_t kPabIdOffset = 4;
constexpr std::size_t kPabFlagsOffset = 62;
constexpr std::size_t kHotspotType = 4;
// Flags sit at 8 in these chain records, two bytes further on than in the stored form that
// element_scans.cpp reads at 6.
constexpr std::size_t kHotspotFlags = 8;
constexpr std::uint32_t kActionFlags = 0x10 | 0x100;
constexpr std::size_t kFieldType = 6;
constexpr std::size_t kTableNameLength = 42;
constexpr std::size_t kTableName = 48;
constexpr std::size_t kAttrStrings = 26;

// Answers 0 for a null node, null data or a record too short, so callers need no bounds check of
// their own. Offset 62 needs a length of 64.
std::uint16_t Word(const RecordNode* n, std::size_t at) {
  return n != nullptr && n->data != nullptr && n->length >= at + 2 ? GetU16(n->data, at) : 0;
}
std::uint32_t Dword(const std::uint8_t* data, std::uint32_t length, std::size_t at) {
  return data != nullptr && length >= at + 4 ? GetU32(data, at) : 0;
}
std::uint16_t Sig(const RecordNode* n) { return n != nullptr ? n->signature : 0; }
bool IsRun(std::uint16_t s) { return IsTextRunSignature(s); }
bool IsBegunFor(const RecordNode* n, std::uint16_t begun) { return Sig(n) == SigBegin && Word(n, 4) == begun; }

// The text follows an 8-byte head whose bytes 4 to 7 are the font id; a run of exactly 8 bytes has
// empty text. The view borrows the record's data.
std::string_view RunText(const RecordNode* run) {
  if (run == nullptr || run->data == nullptr || run->length < 8) return {};
  return {reinterpret_cast<const char*>(run->data) + 8, run->length - 8};
}

// Bytes of `text` that `pattern` matches at its start, case ignored; -1 when
// it does not.
long MatchPrefix(std::string_view text, std::string_view pattern) {
  // The two positions advance separately, because characters that compare equal may differ in byte
  // length. The result therefore counts bytes of the text, not of the pattern, and an empty
  // pattern gives 0.
  std::size_t i = 0;
  std::size_t j = 0;
  while (j < pattern.size()) {
    if (i >= text.size()) return -1;
    if (TextCompareChars(text.substr(i), pattern.substr(j), kTextRespectAccents) != 0) return -1;
    i += TextCharLength(text.substr(i));
    j += TextCharLength(pattern.substr(j));
  }
  return static_cast<long>(i);
}

bool Matches(std::string_view text, std::string_view pattern, TextMatchMode mode) {
  if (pattern.size() > text.size()) return false;
  switch (mode) {
    case TextMatchMode::Equals:
      return pattern.size() == text.size() && MatchPrefix(text, pattern) == static_cast<long>(text.size());
    case TextMatchMode::Starts:
      return MatchPrefix(text, pattern) >= 0;
    case TextMatchMode::Ends:
    case TextMatchMode::Substring:
      // Steps by whole characters so that no comparison starts inside a multibyte one. Ends also
      // needs the match to reach the end: "ab" in "abab" matches 2 bytes at 0, where 4 remain, and
      // is passed over, then 2 bytes at 2, where 2 remain.
      for (std::size_t p = 0; p <= text.size(); p += TextCharLength(text.substr(p))) {
        const long n = MatchPrefix(text.substr(p), pattern);
        if (n >= 0 && (mode == TextMatchMode::Substring || static_cast<std::size_t>(n) == text.size() - p)) return true;
        // The position at the very end is tried too; leaving here keeps TextCharLength from being
        // asked about an empty text.
        if (p == text.size()) break;
      }
      return false;
    default:
      return false;
  }
}

// The paragraph definition that governs a paragraph record: the record
// itself, or the first definition or reference forward, a reference being
// resolved backward to the definition of its id.
const RecordNode* PabDefinitionOf(const RecordNode* node) {
  const std::uint16_t s = Sig(node);
  if (s == SigPabDefinition) return node;
  if (s != SigParagraph && s != SigPabReference) return nullptr;
  for (const RecordNode* n = node; n != nullptr; n = n->next) {
    if (n->signature == SigPabDefinition) return n;
    if (n->signature != SigPabReference) continue;
    const std::uint16_t id = Word(n, 2);
    // Searching backward finds the nearest earlier definition of the id, so a later definition of
    // the same id wins over an older one.
    for (const RecordNode* b = n->previous; b != nullptr; b = b->previous) {
      if (b->signature == SigPabDefinition && Word(b, kPabIdOffset) == id) return b;
    }
    return nullptr;
  }
  return nullptr;
}

// Whether a record of the paragraph that the first reference from `node`
// opens (up to the next reference) passes `test`.
template <typename Test>
bool ParagraphHolds(const RecordNode* node, Test test) {
  const RecordNode* ref = node;
  while (ref != nullptr && ref->signature != SigPabReference) ref = ref->next;
  if (ref == nullptr) return false;
  for (const RecordNode* n = ref->next; n != nullptr && n->signature != SigPabReference; n = n->next) {
    if (test(n)) return true;
  }
  return false;
}

bool IsFieldOfRichText(const RecordNode* field) {
  const std::uint16_t type = Word(field, kFieldType);
  return field != nullptr && (type == 1 || type == 25);
}

bool ParagraphTests(const ElementSpecClause& c, const RecordNode* node, std::uint16_t s, std::uint16_t prev,
                    const RecordWalk& w) {
  // Several records in a row can open one paragraph, and just the first may start the element, or
  // the clause would count it more than once. In the sequence PARAGRAPH, definition, reference,
  // the definition is refused by the next test and the reference by this one.
  if (s == SigPabReference && (prev == SigPabDefinition || prev == SigParagraph || prev == SigParagraphStyle))
    return false;
  if (s == SigPabDefinition && prev == SigParagraph) return false;
  if (s == SigPabDefinition && (node->next == nullptr || node->next->signature == SigPabDefinitionEnd)) return false;
  if (w.spanOpen != 0 && s != SigSpan) return false;
  switch (c.kind) {
    case K::ParagraphList:
    case K::BulletList:
    case K::NumberList: {
      if (s != SigPabDefinition && s != SigParagraph && s != SigPabReference) return false;
      const RecordNode* pab = PabDefinitionOf(node);
      if (pab == nullptr) return false;
      const std::uint16_t flags = Word(pab, kPabFlagsOffset);
      if (c.kind == K::BulletList) return (flags & kPabFlagBullet) != 0;
      if (c.kind == K::NumberList) return (flags & kPabFlagNumbered) != 0;
      return (flags & (kPabFlagBullet | kPabFlagNumbered)) != 0;
    }
    case K::TextParagraph:
      return ParagraphHolds(node, [](const RecordNode* n) { return IsRun(n->signature) && n->length > 8; });
    case K::PreSectionParagraph:
      return ParagraphHolds(node, [](const RecordNode* n) {
        const std::uint16_t type = Word(n, kHotspotType);
        return (n->signature == SigHotspotBegin || n->signature == SigHotspotBeginOld) &&
               (type == 7 || type == 12 || type == 13);
      });
    case K::PreTableParagraph:
      return ParagraphHolds(node, [](const RecordNode* n) {
        return n->signature == SigTableExtension || n->signature == SigTableBegin;
      });
    case K::PreRTFieldParagraph: {
      // The first field of the paragraph decides. Later fields are refused, so a paragraph whose
      // first field has type 2 and whose second has type 1 does not pass.
      bool seen = false;
      return ParagraphHolds(node, [&seen](const RecordNode* n) {
        if (seen || n->signature != SigField) return false;
        seen = true;
        return IsFieldOfRichText(n);
      });
    }
    default:
      return true;
  }
}

// The text run a text-kind element is judged by: the record itself, or the
// run its BEGIN or font record introduces. `wordRuns`: 0xFFE4 counts too.
const RecordNode* OwnRun(const RecordNode* node, bool wordRuns) {
  auto isRun = [wordRuns](const RecordNode* n) {
    return n != nullptr && (n->signature == SigTextRun || (wordRuns && n->signature == SigAltTextRun));
  };
  if (isRun(node)) return node;
  const RecordNode* next = node->next;
  if (node->signature == SigBegin && isRun(next) &&
      (Word(node, 4) == SigTextRun || (wordRuns && Word(node, 4) == SigAltTextRun)))
    return next;
  if (node->signature == SigFontOverride) {
    if (Sig(next) == SigTextRun) return next;
    if (IsBegunFor(next, SigTextRun) && Sig(next->next) == SigTextRun) return next->next;
  }
  return nullptr;
}

bool TextTests(ElementSpecClause& c, const ElementKindDescriptor& d, const RecordNode* node) {
  const bool attribute = c.matchMode == TextMatchMode::Id || c.matchMode == TextMatchMode::Name;
  if (attribute && c.text != nullptr) {
    // The search goes forward to the first record that can hold the attribute or that closes the
    // element; a closing record means there is none and the answer is false.
    const RecordNode* n = node;
    for (; n != nullptr; n = n->next) {
      const std::uint16_t s = n->signature;
      if (s == SigHtmlAttributes || s == SigCellHtmlAttributes || s == SigEnd || IsTableEndSignature(s)) break;
      if (c.kind == K::Table && s == SigTableExtension && Word(n, kTableNameLength) != 0) break;
    }
    if (n == nullptr) return false;
    const std::string_view want(c.text);
    std::size_t at = 0;
    std::size_t length = 0;
    if (n->signature == SigTableExtension) {
      at = kTableName;
      length = Word(n, kTableNameLength);
    } else if (n->signature == SigHtmlAttributes || n->signature == SigCellHtmlAttributes) {
      at = kAttrStrings;
      if (c.matchMode == TextMatchMode::Id) {
        length = Word(n, 4);
      } else {
        // Id is the first packed string and Name the sixth, so the five lengths at 4 to 12 are
        // added to reach it. Lengths of 3, 0, 5, 0 and 0 put the name at 26 + 8 = 34, with its own
        // length in the word at 14.
        for (std::size_t k = 0; k < 5; ++k) at += Word(n, 4 + 2 * k);
        length = Word(n, 14);
      }
    } else {
      return false;
    }
    if (n->data == nullptr || at + length > n->length) return false;
    // Exact byte comparison, unlike Matches, which ignores case.
    return std::string_view(reinterpret_cast<const char*>(n->data) + at, length) == want;
  }

  const RecordNode* run = nullptr;
  if (IsTextKind(c.kind) || (c.text == nullptr && d.startMarker != nullptr)) {
    run = OwnRun(node, true);
  } else {
    for (const RecordNode* n = node; n != nullptr; n = n->next) {
      // Stops at the next PARAGRAPH, or an empty paragraph would be judged by the text of the one
      // after it. The start node is exempt because it may be a PARAGRAPH itself.
      if (IsParagraphKind(c.kind) && n != node && n->signature == SigParagraph) return false;
      if (n->signature == SigTextRun && n->length != 8) {
        run = n;
        break;
      }
    }
  }
  if (run == nullptr) return false;
  const std::string_view text = RunText(run);
  if (c.text == nullptr) return MatchPrefix(text, d.startMarker) >= 0;
  switch (c.matchMode) {
    case TextMatchMode::Equals:
    case TextMatchMode::Starts:
    case TextMatchMode::Ends:
    case TextMatchMode::Substring:
      return Matches(text, c.text, c.matchMode);
    case TextMatchMode::Font:
    case TextMatchMode::NotFont: {
      if (run->length < 8) return false;
      const bool match = FontMatchesSpec(ReadFontId(run->data + 4), c.fontSpec, c.fontMask) != 0;
      return c.matchMode == TextMatchMode::Font ? match : !match;
    }
    default:
      return true;
  }
}

// A kind whose start records pass the descriptor's tests by signature
// alone: no type, flag, marker or ordinal byte to read.
bool StartsBySignature(const ElementKindDescriptor& d) {
  // The short path for plain paragraphs in MatchClauseStart relies on this: a descriptor test
  // added there has to be listed here too, or that path would skip it.
  return d.typeCount == 0 && d.excludedCount == 0 && d.requiredCount == 0 && d.startMarker == nullptr &&
         d.ordinalByte == 0;
}

}  // namespace

// The order of the steps matters. Tests tied to a kind come first, then a BEGIN is replaced by the
// record it introduces, then an open Inside element gets its own answer, and the descriptor's
// tests follow. The occurrence is counted last, so a record refused by an earlier test uses up no
// ordinal.
std::uint32_t MatchClauseStart(ElementSpecClause* clause, const std::uint8_t* record, std::uint16_t s,
                               std::uint16_t prev, std::uint32_t* singleOut, const RecordWalk* walk) {
  std::uint32_t ignored = 0;
  std::uint32_t& single = singleOut != nullptr ? *singleOut : ignored;
  single = 0;
  if (clause == nullptr || walk == nullptr || walk->currentNode == nullptr) return 0;
  ElementSpecClause& c = *clause;
  const RecordWalk& w = *walk;
  const RecordNode* node = w.currentNode;
  const std::uint32_t length = node->length;
  const ElementKindDescriptor* dp = DescriptorOfKind(c.kind);
  if (dp == nullptr) return 0;  // Everything under another relation names no element
  const ElementKindDescriptor& d = *dp;
  const K kind = c.kind;

  // A paragraph record for a plain "Paragraph" clause, as at each paragraph
  // of "Paragraph *": of the tests below, only the span, the group and the
  // ordinal can refuse it.
  if (s == SigParagraph && kind == K::Paragraph && c.relation == ClauseRelation::Contains &&
      (c.text == nullptr || c.matchMode == TextMatchMode::None) && StartsBySignature(d) &&
      SignatureIn(d.start, SigParagraph)) {
    const std::uint16_t top = GroupTop(w);
    // The increment stands last so that the || skips it for a paragraph refused by the span or
    // group test. A paragraph outside the ranges is still counted, which keeps the numbers of
    // later ones right.
    if (w.spanOpen != 0 || (top != 0 && SignatureIn(d.start, top)) || !OrdinalInRanges(c, ++c.occurrenceCount))
      return 0;
    single = d.singleRecord;
    return 1;
  }
  if (s == SigHotspotBeginOld && prev == SigHotspotBegin) return 0;
  // A field is matched at the BEGIN of its group, where the FIELD record is looked for up to the
  // END, or as a FIELD record of its own. Inside a FIELD group the record is refused, or the field
  // would count twice.
  if (kind == K::RTField) {
    const RecordNode* field = nullptr;
    if (s == SigBegin && GroupSignatureOf(record, length) == SigField) {
      for (const RecordNode* n = node->next; n != nullptr && n->signature != SigEnd; n = n->next) {
        if (n->signature == SigField) {
          field = n;
          break;
        }
      }
    } else if (s == SigField && GroupTop(w) != SigField) {
      field = node;
    }
    if (!IsFieldOfRichText(field)) return 0;
  }
  if (IsParagraphKind(kind) && !ParagraphTests(c, node, s, prev, w)) return 0;
  if (kind == K::PageBreak) {
    if (s != SigParagraph) return 0;
    const RecordNode* pab = PabDefinitionOf(node);
    if (pab == nullptr || (Word(pab, kPabFlagsOffset) & kPabFlagPageBreak) == 0) return 0;
  }
  // A font record and the run behind it count as one element, so the run, or its BEGIN, must not
  // start another.
  if (IsTextLikeKind(kind) && (IsRun(s) || (s == SigBegin && IsRun(GroupSignatureOf(record, length)))) &&
      (prev == SigFontOverride || prev == SigAltFont))
    return 0;
  // Looks for the first run ahead of any cell, hotspot end or paragraph reference. Blank means
  // without text bytes, so a run of spaces counts as text.
  if (kind == K::NonBlankText) {
    const RecordNode* n = node;
    for (; n != nullptr; n = n->next) {
      const std::uint16_t t = n->signature;
      if (IsRun(t) || IsTableCellSignature(t) || IsHotspotEndSignature(t) || t == SigPabReference) break;
    }
    if (n == nullptr || !IsRun(n->signature) || n->length == 8) return 0;
  }
  if (kind == K::Table && IsTableBeginSignature(s) && w.tableStartPending != 0) return 0;

  // The effective record: for a BEGIN, the record it begins.
  const RecordNode* effective = node;
  if (s == SigBegin) {
    const std::uint16_t begun = GroupSignatureOf(record, length);
    if (c.relation != ClauseRelation::Inside && !SignatureIn(d.begun, begun)) return 0;
    effective = nullptr;
    for (const RecordNode* n = node->next; n != nullptr && n->signature != SigBegin && n->signature != SigEnd;
         n = n->next) {
      if (n->signature == begun) {
        effective = n;
        break;
      }
    }
    if (effective == nullptr) effective = node->next;
    if (effective == nullptr) return 0;  // a BEGIN that ends the item starts nothing
  }
  // From here e, elength and es describe the effective record, while s, record and length still
  // describe the current one. For a BEGIN the two differ.
  const std::uint8_t* e = effective->data;
  const std::uint32_t elength = effective->length;
  const std::uint16_t es = effective->signature;

  // With an Inside element already open, the question is no longer whether the record starts an
  // element but whether it lies within one. The second case lets a Row clause answer the same way
  // while the Column clause chained to it is open. Returning from here leaves the occurrence count
  // alone.
  const bool insideState =
      (c.relation == ClauseRelation::Inside && c.insideOpen != 0) ||
      (c.relation == ClauseRelation::Contains && kind == K::Row && c.chainNext != nullptr &&
       c.chainNext->kind == K::Column && c.chainNext->insideOpen != 0);
  if (insideState) {
    if (s == SigBegin || s == SigEnd) return SignatureIn(d.framing, GroupSignatureOf(record, length)) ? 0 : 1;
    const std::uint16_t top = GroupTop(w);
    if (top != 0 && !SignatureIn(d.start, top)) return SignatureIn(d.framing, top) ? 0 : 1;
    return SignatureIn(d.framing, es) ? 0 : 1;
  }

  // The BEGIN of this group has had its chance to start the element; matching its records as well
  // would count it twice.
  if (s != SigBegin && GroupTop(w) != 0 && SignatureIn(d.start, GroupTop(w))) return 0;
  const bool firstRecord = node->previous == nullptr;
  // The Record kind takes any signature. A paragraph kind may start at the first record of the
  // chain whatever that is, so content ahead of the first PARAGRAPH can belong to a paragraph too.
  if (kind != K::Record && !(IsParagraphKind(kind) && firstRecord) && !SignatureIn(d.start, es)) return 0;
  // A cell at another table depth than the one noted when the previous clause of the chain matched
  // belongs to a different table, such as one nested in a cell.
  if ((kind == K::Row || kind == K::Column) && IsTableCellSignature(es) && c.chainPrev != nullptr &&
      w.tableDepth != c.chainPrev->tableDepthAtMatch)
    return 0;
  if (d.typeCount != 0) {
    if (e == nullptr || elength < kHotspotType + 2) return 0;
    const std::uint16_t type = GetU16(e, kHotspotType);
    bool typeOk = false;
    for (std::uint16_t i = 0; i < d.typeCount; ++i) typeOk = typeOk || d.typeValues[i] == type;
    if (!typeOk) return 0;
    if (kind == K::ActionHotspot && (Dword(e, elength, kHotspotFlags) & kActionFlags) == 0) return 0;
  }
  // One excluded bit is enough to refuse, and of the required masks one is enough to pass. A
  // record too short for the offset reads as 0, so it passes the first test and fails the second.
  for (std::uint16_t i = 0; i < d.excludedCount; ++i) {
    if ((Dword(e, elength, d.excludedOffset) & d.excluded[i]) != 0) return 0;
  }
  if (d.requiredCount != 0) {
    bool any = false;
    for (std::uint16_t i = 0; i < d.requiredCount; ++i) any = any || (Dword(e, elength, d.requiredOffset) & d.required[i]) != 0;
    if (!any) return 0;
  }
  if ((d.startMarker != nullptr || (c.text != nullptr && c.matchMode != TextMatchMode::None)) &&
      !TextTests(c, d, node))
    return 0;

  std::uint32_t n = 0;
  // Some kinds carry a zero-based ordinal in the record, so a byte of 2 means number 3 and
  // replaces the count instead of raising it.
  if (d.ordinalByte != 0) {
    if (e == nullptr || elength <= d.ordinalByte) return 0;
    n = static_cast<std::uint32_t>(e[d.ordinalByte]) + 1;
    c.occurrenceCount = n;
  } else {
    n = ++c.occurrenceCount;
  }
  if (!OrdinalInRanges(c, n)) return 0;

  if (s == SigBegin || (IsTextLikeKind(kind) && es == SigFontOverride)) single = 0;
  else single = d.singleRecord;
  // MatchClauseEnd compares the font of later runs with this one to find where the style changes.
  if (kind == K::StylizedText && es == SigTextRun && e != nullptr && elength >= 8) c.runFontId = ReadFontId(e + 4);
  // The framing record opens the element but is not inside it, hence the 0. Later records are then
  // answered by the insideState branch.
  if (c.relation == ClauseRelation::Inside && SignatureIn(d.framing, es)) {
    c.insideOpen = 1;
    return 0;
  }
  return 1;
}

// Works from what the clause recorded at its start and changes none of it. Paragraph-like kinds,
// rows, columns and styled or raw text return before the range test at the bottom, so for them
// counted stays 0.
std::uint32_t MatchClauseEnd(ElementSpecClause* clause, const std::uint8_t* record, std::uint16_t s,
                             std::uint16_t prev, std::uint32_t* countedOut, std::uint32_t* endedBeforeOut,
                             std::uint32_t startedHere, const RecordWalk* walk) {
  std::uint32_t ignoredCounted = 0;
  std::uint32_t ignoredBefore = 0;
  std::uint32_t& counted = countedOut != nullptr ? *countedOut : ignoredCounted;
  std::uint32_t& endedBefore = endedBeforeOut != nullptr ? *endedBeforeOut : ignoredBefore;
  counted = 0;
  endedBefore = 0;
  if (clause == nullptr || walk == nullptr || walk->currentNode == nullptr) return 0;
  ElementSpecClause& c = *clause;
  const RecordWalk& w = *walk;
  const RecordNode* node = w.currentNode;
  const std::uint32_t length = node->length;
  const ElementKindDescriptor* dp = DescriptorOfKind(c.kind);
  if (dp == nullptr) return 0;
  const ElementKindDescriptor& d = *dp;
  const K kind = c.kind;

  if (s == SigHotspotBeginOld && prev == SigHotspotBegin) return 0;
  if (EndsLikeParagraph(kind) && startedHere == 0 && LeavesContainerOf(c, s, w)) {
    endedBefore = 1;
    return 1;
  }
  if (IsTextKind(kind)) {
    // A font record belongs to the run after it. That run therefore continues the text, while a
    // font record after a run closes the text before itself.
    if (s == SigTextRun && prev == SigFontOverride) return 0;
    if (s == SigFontOverride && prev == SigTextRun) {
      endedBefore = 1;
      return 1;
    }
  }
  if (d.endMarkers[0] != nullptr) {
    const RecordNode* run = OwnRun(node, false);
    if (run == nullptr) return 0;
    const std::string_view text = RunText(run);
    bool marked = false;
    for (const char* marker : d.endMarkers) {
      if (marker != nullptr) marked = marked || Matches(text, marker, TextMatchMode::Ends);
    }
    if (!marked) return 0;
  }
  const std::uint16_t group = GroupSignatureOf(record, length);
  if (s == SigEnd) {
    if (kind == K::OleObject) {
      if (group != SigOleObject) return 0;
    } else if (kind == K::Graphic) {
      // An image map that follows the picture group belongs to the same graphic, so the END of the
      // picture does not close it.
      if (group == SigPicture && IsBegunFor(node->next, SigImageMap)) return 0;
      if (group != SigPicture) endedBefore = 1;
    } else if (!SignatureIn(d.end, group)) {
      return 0;
    }
  } else if (GroupTop(w) != 0 && SignatureIn(d.start, GroupTop(w))) {
    return c.relation == ClauseRelation::Inside && SignatureIn(d.end, s) ? 1 : 0;
  }

  // Styled text ends at a run with another font id, raw text runs on across font changes, and a
  // record that is not a text run ends both.
  if (kind == K::StylizedText || kind == K::RawText) {
    if (s != SigTextRun) return 1;
    if (kind == K::StylizedText && length >= 8 && !(ReadFontId(record + 4) == c.runFontId)) return 1;
    return 0;
  }
  const bool otherTable = c.chainPrev != nullptr && w.tableDepth != c.chainPrev->tableDepthAtMatch;
  if (kind == K::Row) {
    if (IsTableEndSignature(s)) return 1;
    if (!IsTableCellSignature(s) || otherTable) return 0;
    // Of cells whose byte 3 is 0, 1, 2 and 0, the middle two stay in the row and the last ends it.
    // The length test comes first to guard the read.
    return length > 3 && record[3] == 0 ? 1 : 0;
  }
  if (kind == K::Column) {
    if (!IsTableEndSignature(s) && !IsTableCellSignature(s)) return 0;
    if (IsTableCellSignature(s) && otherTable) return 0;
    return 1;
  }
  if (kind == K::Graphic) {
    const bool ownBegin = s == SigBegin && (group == SigImageMap || group == SigMapArea);
    const bool ownEnd = s == SigEnd && (group == SigImageMap || group == SigMapArea);
    const bool own = (s >= 149 && s <= 160) || s == 125 || s == 124 || s == SigTwoValue || s == SigAltText ||
                     s == SigCaption || s == SigHtmlAttributes || s == SigImageMap || s == SigMapArea ||
                     s == SigEvent || s == SigStorageLink || s == SigResourceRef5 || s == 0xFFF8 || s == 0xFFF2 ||
                     s == 0xFF75 || ownBegin || ownEnd;
    // Records on the list continue the graphic. A PICTURE that did not start it belongs to the
    // next graphic and goes on to end this one.
    if (own && !(s == SigPicture && startedHere == 0)) return 0;
    if (s == SigEnd && group == SigPicture) {
      endedBefore = 0;
      if (IsBegunFor(node->next, SigImageMap)) return 0;
    } else if (s != SigEnd) {
      endedBefore = 1;
    }
  } else if (EndsLikeParagraph(kind)) {
    // The record that starts a paragraph can itself satisfy ParagraphEndsAt, so without the
    // startedHere test a paragraph would end where it began.
    if (startedHere == 0 && ParagraphEndsAt(s, prev)) {
      endedBefore = 1;
      return 1;
    }
    if (s == SigSpan && (Word(node, 6) & 0x2) != 0) return 1;
    return 0;
  } else if (kind != K::Record) {
    if (s == SigEnd) {
      if (!SignatureIn(d.end, group) && !(kind == K::OleObject && group == SigOleObject)) return 0;
    } else {
      if (!SignatureIn(d.end, s)) return 0;
      endedBefore = d.endsBefore;
    }
  }
  // Set even when the ranges refuse, so the caller can tell an end outside the ranges from a
  // record that ends nothing. The ordinal tested is the one MatchClauseStart stored.
  counted = 1;
  return OrdinalInRanges(c, c.occurrenceCount) ? 1 : 0;
}

bool LeavesContainerOf(const ElementSpecClause& c, std::uint16_t s, const RecordWalk& w) {
  if (w.hotspotDepth < c.hotspotDepthAtMatch || w.layerDepth < c.layerDepthAtMatch) return true;
  // The group depth tells the element's own section from a nested one: an element taken at group
  // depth 1 is not closed by a hotspot end at depth 2.
  if (c.hotspotDepthAtMatch < 1 || !IsHotspotEndSignature(s) || w.groupDepth != c.groupDepthAtMatch) return false;
  const RecordNode* next = w.currentNode != nullptr ? w.currentNode->next : nullptr;
  return IsHotspotBeginSignature(GroupTop(w)) && next != nullptr && next->signature == SigEnd;
}

}  // namespace vorta
