// Record-range searches.
#include "richtext/records/scan/range_search.h"

#include <cstring>
#include <optional>

#include "foundation/base/status.h"
#include "foundation/elements/colors/colors.h"
#include "foundation/elements/properties/record_signatures.h"
#include "foundation/base/le_bytes.h"
#include "foundation/base/session.h"
#include "foundation/base/text.h"
#include "richtext/records/chain/reader/content_walk.h"
#include "richtext/records/chain/core/item_state.h"
#include "richtext/records/chain/core/record_chain.h"
#include "richtext/records/chain/core/record_convert.h"
#include "richtext/records/scan/scan_signatures.h"

namespace vorta {

namespace {

struct KindSearch {
  ItemBase* item = nullptr;
  std::uint32_t counter = 0;
  std::uint32_t lowest = 0;   // first wanted record number
  std::uint32_t highest = 0;  // last wanted record number, when bounded
  bool bounded = false;
  ElementKind kind = ElementKind::Everything;
};

ElementKind HotspotKind(std::uint16_t type, std::uint32_t flags) {
  switch (type) {
    case 1:
    case 22: return ElementKind::Popup;
    case 2: return (flags & 0x10) != 0 ? ElementKind::ActionHotspot : ElementKind::Hotspot;
    case 3: return ElementKind::Button;
    case 4:
    case 10: return ElementKind::File;
    case 7:
    case 12:
    case 13: return ElementKind::Section;
    case 11: return (flags & 0x1000) != 0 ? ElementKind::URLLink : ElementKind::Hyperlink;
    case 14: return ElementKind::Subform;
    default: return ElementKind::Hotspot;
  }
}

Status ElementKindOfRecord(const std::uint8_t* stored, std::uint16_t s, std::uint32_t length, void* context) {
  auto& search = *static_cast<KindSearch*>(context);
  const std::uint32_t number = ++search.counter;
  if (number < search.lowest || (search.bounded && number > search.highest)) return 0;
  ElementKind kind = ElementKind::Everything;
  if (s == SigHotspotBegin || s == SigHotspotBeginOld || s == SigField) {
    std::uint32_t memoryLength = length;
    const std::uint8_t* r = RecordToHost(search.item, stored, s, &memoryLength);
    if (r == nullptr) return 0;  // not convertible: no element
    if (s == SigField) {
      const std::uint16_t type = memoryLength >= 8 ? GetU16(r, 6) : 0;
      kind = type == 1 || type == 25 ? ElementKind::RTField : ElementKind::Field;
    } else {
      const std::uint16_t type = memoryLength >= 6 ? GetU16(r, 4) : 0;
      const std::uint32_t flags = memoryLength >= 12 ? GetU32(r, 8) : 0;
      kind = HotspotKind(type, flags);
    }
  } else {
    switch (s) {
      case SigAnchor: kind = ElementKind::Anchor; break;
      case SigPicture: kind = ElementKind::Graphic; break;
      case SigHorizontalRule: kind = ElementKind::HR; break;
      case SigDoclink:
      case SigDoclink2: kind = ElementKind::Doclink; break;
      case SigOleObject: kind = ElementKind::OleObject; break;
      case SigTableBegin: kind = ElementKind::Table; break;
      case SigLayer: kind = ElementKind::Layer; break;
      case SigLayoutRegion: kind = ElementKind::LayoutRegion; break;
      case SigEvent: kind = ElementKind::Event; break;
      case SigTaggedTextBegin: kind = ElementKind::TaggedText; break;
      case SigTextRun:
        if (length > CanonicalRecordSize(search.item, SigTextRun, 8)) kind = ElementKind::Text;
        break;
      default: break;
    }
  }
  if (kind == ElementKind::Everything) return 0;
  search.kind = kind;
  return walk::kStop;
}

bool InRange(std::uint32_t number, std::uint32_t within, std::uint32_t first, std::uint32_t last) {
  return within != 0 ? (number >= first && number <= last) : number > last;
}

std::uint16_t Ordinal(std::uint32_t n) { return n > 0xFFFF ? 0xFFFF : static_cast<std::uint16_t>(n); }

const XlateHandle* HandleOf(const ItemBase* item) {
  return SessionTranslation(item->session);
}

std::uint16_t GroupSignatureOfNode(const RecordNode* n) { return n != nullptr ? GroupSignatureOf(n->data, n->length) : 0; }

// The text a table, layer or button is named by in its match record.
std::string_view MatchRecordText(const RecordNode* m) {
  if (m == nullptr || m->data == nullptr) return {};
  const char* base = reinterpret_cast<const char*>(m->data);
  if (m->signature == SigButton) {
    // The length word, not the stored length: a caption of an odd length
    // is stored with a pad byte.
    const std::uint32_t word = m->length >= 4 ? GetU16(m->data, 2) : 0;
    const std::uint32_t length = word != 0 && word < m->length ? word : m->length;
    return length > 16 ? std::string_view(base + 16, length - 16) : std::string_view{};
  }
  const std::uint32_t length = m->length >= 6 ? GetU16(m->data, 4) : 0;
  if (26 + length > m->length) return {};
  return {base + 26, length};
}

bool MatchesName(ItemBase* item, const TextSearchSettings& settings, std::string_view name, const char* text,
                 std::uint16_t textLength, std::uint16_t matchMode) {
  std::uint16_t matched = 0;
  return MatchTextByMode(FindTextWildcard, name.data(), static_cast<std::uint16_t>(name.size()), text, textLength,
                         matchMode, settings.wildcards, settings.caseSensitive, settings.accentSensitive,
                         settings.wordBoundaries, settings.regularExpression, &matched, HandleOf(item)) != 0;
}

}  // namespace

ElementKind GetElementKindInRange(ItemBase* item, std::uint32_t within, std::uint32_t first, std::uint32_t last,
                                  std::uint32_t* firstRecordOut) {
  if (item == nullptr || item->fieldName == nullptr || item->noteHandle == 0) return ElementKind::Everything;
  KindSearch search;
  search.item = item;
  if (within != 0) {
    search.lowest = first + 1;
    search.bounded = last != 0;
    search.highest = last != 0 ? last - 1 : 0;  // a last of 1 leaves nothing between
  } else {
    search.lowest = last + 1;
  }
  const Status status = WalkItemRecords(item->noteHandle, item->fieldName, ElementKindOfRecord, &search);
  if (status != 0 && status != walk::kStop) return ElementKind::Everything;  // no such item, not rich text, a failed read
  if (firstRecordOut != nullptr) *firstRecordOut = search.counter;
  return search.kind;
}

std::uint16_t FindElementInRecordRange(ItemBase* item, const TextSearchSettings& settings, std::uint32_t within,
                                       std::uint32_t first, std::uint32_t last, const char* text,
                                       std::uint16_t textLength, std::uint16_t matchMode, ElementKind kind,
                                       std::uint32_t) {
  if (first == 0 || last == 0 || item == nullptr || item->state == nullptr) return 0;
  std::uint16_t group = 0;
  std::uint16_t matchSignature = SigHtmlAttributes;
  switch (kind) {
    case ElementKind::Table: group = SigTableExtension; break;
    case ElementKind::Button:
      group = SigButton;
      matchSignature = SigButton;
      break;
    case ElementKind::Layer: group = SigLayer; break;
    default: return 0;
  }
  NumberRecords(item->state->records);
  const ParsedItem* records = item->state->records;
  std::uint32_t ordinal = 0;
  // Tables are counted by their begin records, as a definition's "Table n"
  // counts them: a table made without options has no extension record,
  // and counting extensions would name the table after the wrong one.
  const bool table = kind == ElementKind::Table;
  std::uint32_t tables = 0;
  const auto nextOrdinal = [&] { return table ? tables + 1 : ordinal + 1; };
  bool inGroup = false;
  const RecordNode* match = nullptr;
  for (const RecordNode* n = NextRecord(records, nullptr); n != nullptr; n = NextRecord(records, n)) {
    if (table && IsTableBeginSignature(n->signature)) ++tables;
    if (n->signature == SigBegin && GroupSignatureOfNode(n) == group) {
      inGroup = true;
      ordinal = nextOrdinal();
      match = nullptr;
      for (const RecordNode* a = n->next; a != nullptr; a = a->next) {
        if (a->signature == SigEnd && GroupSignatureOfNode(a) == group) break;
        if (a->signature == matchSignature) {
          match = a;
          break;
        }
      }
    } else if (n->signature == group && !inGroup) {
      ordinal = nextOrdinal();
      // A button is a hotspot whose face record stands inside the
      // hotspot's group, not in a group of its own: the face is its match
      // record, tried here only.
      if (kind == ElementKind::Button && InRange(n->recordNumber, within, first, last) &&
          MatchesName(item, settings, MatchRecordText(n), text, textLength, matchMode))
        return Ordinal(ordinal);
    } else if (n->signature == SigEnd && GroupSignatureOfNode(n) == group) {
      inGroup = false;
      match = nullptr;
    }
    if (match != nullptr && InRange(n->recordNumber, within, first, last) &&
        MatchesName(item, settings, MatchRecordText(match), text, textLength, matchMode))
      return Ordinal(ordinal);
  }
  return 0;
}

std::uint16_t FindTextInRecordRange(ItemBase* item, const TextSearchSettings& settings, std::uint32_t within,
                                    std::uint32_t first, std::uint32_t last, const char* text,
                                    std::uint16_t textLength, std::uint16_t matchMode, const FontSpecPair& fontSpecs,
                                    const FontSpecMaskPair& fontMasks) {
  if (first == 0 || last == 0 || item == nullptr || item->state == nullptr) return 0;
  NumberRecords(item->state->records);
  const ParsedItem* records = item->state->records;
  std::uint32_t ordinal = 0;
  bool inGroup = false;
  const RecordNode* color = nullptr;
  std::optional<FontId> pending;
  for (const RecordNode* n = NextRecord(records, nullptr); n != nullptr; n = NextRecord(records, n)) {
    const std::uint16_t s = n->signature;
    if (s == SigBegin && GroupSignatureOfNode(n) == SigTextRun) {
      inGroup = true;
      ++ordinal;
      color = nullptr;
      for (const RecordNode* a = n->next; a != nullptr && a->signature != SigEnd; a = a->next) {
        if (a->signature == SigColor) {
          color = a;
          break;
        }
      }
    } else if (s == SigTextRun && !inGroup) {
      ++ordinal;
    } else if (s == SigEnd && GroupSignatureOfNode(n) == SigTextRun) {
      inGroup = false;
      color = nullptr;
    }
    if (!InRange(n->recordNumber, within, first, last)) continue;
    if (s == SigFontOverride) {
      if (n->length >= 8) pending = ReadFontId(n->data + 4);
      continue;
    }
    if (s == SigBegin) continue;
    if (s != SigTextRun) {
      pending.reset();
      continue;
    }
    if (n->length < 8) continue;
    const FontId font = pending ? *pending : ReadFontId(n->data + 4);
    ColorValue value;
    const ColorValue* colorValue = nullptr;
    if (inGroup && color != nullptr && color->length >= 8) {
      value = ReadColorValue(color->data + 2);
      colorValue = &value;
    }
    if (FontMatchesSpecEx(font, colorValue, fontSpecs[1], fontMasks[1]) == 0) continue;
    if (matchMode >= 1 && matchMode <= 4) {
      std::uint16_t matched = 0;
      const char* runText = reinterpret_cast<const char*>(n->data) + 8;
      const auto runLength = static_cast<std::uint16_t>(n->length - 8);
      if (MatchTextByMode(FindTextWildcard, runText, runLength, text, textLength, matchMode, settings.wildcards,
                          settings.caseSensitive, settings.accentSensitive, settings.wordBoundaries,
                          settings.regularExpression, &matched, HandleOf(item)) == 0)
        continue;
    }
    return Ordinal(ordinal);
  }
  return 0;
}

}  // namespace vorta
