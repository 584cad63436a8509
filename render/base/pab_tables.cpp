/*
 * Finds the paragraph definition that governs an id at a given record, and derives alignment, list
 * indents and the plain-paragraph test from it; named-style records become CSS rules separately.
 * LastDefinition searches the run's definition table, either by own id or by the id that
 * RemapPabId gives. Both cache their index in the run's work state at first use and keep it until
 * ForgetPabIdIndex, which therefore has to follow a change to the merge lists or the definitions.
 * Without a work state they scan the raw lists, while the hidden-id and list lookups create one
 * and report no match if that fails.
 */
#include "render/base/pab_tables.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>

#include "foundation/elements/colors/palette_table.h"
#include "htmlimport/css/css_rules.h"
#include "render/base/records.h"
#include "render/base/output_text.h"
#include "render/base/render_work.h"
#include "richtext/records/chain/core/signatures.h"

namespace vorta {
namespace {

ParagraphState* Tables(RenderContext* c) {
  RenderWork* w = RunWork(c);
  return w == nullptr ? nullptr : &w->para;
}

bool Listed(const std::vector<std::uint16_t>& ids, std::uint16_t id) {
  return std::find(ids.begin(), ids.end(), id) != ids.end();
}

bool IsListDefinition(const RecordNode* d) { return (RecordWord(d, pab::kFlags) & pab::kList) != 0; }

// Only the first definition stored under the remapped id is considered: if it lacks the wanted
// flag the result is null, even when a later one with that id has it. A flag of 0 accepts either
// kind of list.
const RecordNode* FindStoredList(RenderContext* c, std::uint16_t id, std::uint16_t flag) {
  ParagraphState* t = Tables(c);
  if (t == nullptr) return nullptr;
  const auto found = t->firstListDefinition.find(RemapPabId(c, id));
  if (found == t->firstListDefinition.end()) return nullptr;
  const RecordNode* d = found->second;
  return flag == 0 || (RecordWord(d, pab::kFlags) & flag) != 0 ? d : nullptr;
}

// A list definition's margin: its offset when the margin is given by offset.
std::uint16_t ListMargin(const RecordNode* d) {
  return (RecordWord(d, pab::kFlags2) & pab::kLeftOffset) != 0 ? RecordWord(d, pab::kLeftOffsetValue)
                                                                 : RecordWord(d, pab::kLeft);
}

}  // namespace

std::uint16_t RemapPabId(const RenderContext* c, std::uint16_t id) {
  const auto* from = static_cast<const std::uint16_t*>(c->run.paragraphIdsFrom);
  const auto* to = static_cast<const std::uint16_t*>(c->run.paragraphIdsTo);
  // The zero count has to leave here, because the table built below dereferences the lowest and
  // highest entries.
  if (from == nullptr || to == nullptr || c->run.paragraphIdCount == 0) return id;
  RenderWork* w = c->run.work;
  // A const lookup does not create the work state; it scans for the first matching entry, which
  // gives the same answer as the table.
  if (w == nullptr) {
    for (std::uint16_t i = 0; i < c->run.paragraphIdCount; ++i)
      if (from[i] == id) return to[i];
    return id;
  }
  PabIdIndex& x = w->para.ids;
  if (!x.remapMade) {
    // The first entry of an id wins.
    const std::uint16_t n = c->run.paragraphIdCount;
    const auto [lowest, highest] = std::minmax_element(from, from + n);
    x.base = *lowest;
    x.remap.resize(*highest - x.base + 1u);
    // Ids in the range that the merge does not name keep mapping to themselves.
    for (std::size_t i = 0; i < x.remap.size(); ++i) x.remap[i] = static_cast<std::uint16_t>(x.base + i);
    // Filling from the back lets the earliest entry overwrite later ones. With from {5, 9, 5} and
    // to {20, 21, 22}, base is 5 and the table has five slots: 5 gives 20, 9 gives 21, and 6 to 8
    // stay as they are.
    for (std::uint16_t k = n; k-- > 0;) x.remap[from[k] - x.base] = to[k];
    x.remapMade = true;
  }
  return id >= x.base && std::size_t{id} - x.base < x.remap.size() ? x.remap[id - x.base] : id;
}

namespace {

// The last of the run's definitions (in record order) with the id, merged
// or its own, before the record number or, `atOrBefore`, at it; -1 when
// none is.
std::int32_t LastDefinition(const RenderContext* c, bool merged, std::uint16_t id, std::uint32_t recordNumber,
                            bool atOrBefore) {
  const auto* defs = static_cast<RecordNode* const*>(c->run.paragraphDefinitions);
  if (defs == nullptr) return -1;
  const auto fits = [&](const RecordNode* d) {
    return atOrBefore ? d->recordNumber <= recordNumber : d->recordNumber < recordNumber;
  };
  const auto idOf = [&](const RecordNode* d) {
    const std::uint16_t own = RecordWord(d, pab::kId);
    return merged ? RemapPabId(c, own) : own;
  };
  RenderWork* w = c->run.work;
  if (w == nullptr) {
    for (std::uint16_t i = c->run.paragraphDefinitionCount; i > 0; --i)
      if (const RecordNode* d = defs[i - 1]; d != nullptr && fits(d) && idOf(d) == id) return i - 1;
    return -1;
  }
  PabIdIndex& x = w->para.ids;
  if (!x.definitionsMade) {
    // Positions are appended in table order, so each id's list is ascending; null entries are left
    // out, which is why the search below can dereference without a test.
    for (std::uint16_t i = 0; i < c->run.paragraphDefinitionCount; ++i) {
      if (const RecordNode* d = defs[i]; d != nullptr) {
        x.byOwnId[RecordWord(d, pab::kId)].push_back(i);
        x.byMergedId[RemapPabId(c, RecordWord(d, pab::kId))].push_back(i);
      }
    }
    x.definitionsMade = true;
  }
  const auto& index = merged ? x.byMergedId : x.byOwnId;
  const auto found = index.find(id);
  if (found == index.end()) return -1;
  // Walking back from the newest makes the first fit the answer. For record numbers 10, 40 and 90
  // and a limit of 40, the definition at 40 is taken with atOrBefore, the one at 10 without it.
  for (std::size_t k = found->second.size(); k > 0; --k)
    if (fits(defs[found->second[k - 1]])) return found->second[k - 1];
  return -1;
}

}  // namespace

// The id is compared with remapped ids, so the caller passes one that is already remapped.
std::int32_t LatestPabDefinition(RenderContext* c, std::uint16_t id, std::uint32_t recordNumber) {
  return LastDefinition(c, true, id, recordNumber, true);
}

std::int32_t LatestPabDefinitionWithOwnId(const RenderContext* c, std::uint16_t id, std::uint32_t recordNumber,
                                          bool atOrBefore) {
  return LastDefinition(c, false, id, recordNumber, atOrBefore);
}

// Replacing the whole index clears both made flags, so the remap table and the definition lists
// are rebuilt together. With no work state nothing is cached.
void ForgetPabIdIndex(RenderContext* c) {
  if (c->run.work != nullptr) c->run.work->para.ids = PabIdIndex{};
}

// Looks among the ids the merge maps to, not those it maps from.
std::uint32_t IsRemappedPabId(const RenderContext* c, std::uint16_t id) {
  const auto* to = static_cast<const std::uint16_t*>(c->run.paragraphIdsTo);
  if (to == nullptr) return 0;
  for (std::uint16_t i = 0; i < c->run.paragraphIdCount; ++i)
    if (to[i] == id) return 1;
  return 0;
}

// The index is the position in the hide-formula list; it is left untouched when the id is not
// found.
std::uint32_t FindListedPabId(RenderContext* c, std::uint16_t id, std::uint16_t* index) {
  ParagraphState* t = Tables(c);
  if (t == nullptr) return 0;
  const auto at = std::find(t->hideFormulaIds.begin(), t->hideFormulaIds.end(), id);
  if (at == t->hideFormulaIds.end()) return 0;
  if (index != nullptr) *index = static_cast<std::uint16_t>(at - t->hideFormulaIds.begin());
  return 1;
}

std::uint32_t IsHideIfPabId(RenderContext* c, std::uint16_t id) {
  ParagraphState* t = Tables(c);
  return t != nullptr && Listed(t->hideIfIds, id) ? 1 : 0;
}

std::uint32_t IsPabIdHidden(RenderContext* c, std::uint16_t id) {
  ParagraphState* t = Tables(c);
  return t != nullptr && Listed(t->hiddenIds, id) ? 1 : 0;
}

// Reads the hidden list, so despite the name a 1 says nothing about output already written.
std::uint32_t IsPabIdEmitted(RenderContext* c, std::uint16_t id) { return IsPabIdHidden(c, id); }

void AddListPabNode(RenderContext* c, const RecordNode* d) {
  ParagraphState* t = Tables(c);
  if (t == nullptr || d == nullptr) return;
  // The set makes a repeated call for the same record harmless, and emplace keeps the first
  // definition of an id when another record carries the same one.
  if (t->listDefinitions.insert(d).second) t->firstListDefinition.emplace(RecordWord(d, pab::kId), d);
}

const RecordNode* FindNumberedListPab(RenderContext* c, std::uint16_t id) {
  return FindStoredList(c, id, pab::kNumbered);
}
const RecordNode* FindBulletListPab(RenderContext* c, std::uint16_t id) { return FindStoredList(c, id, pab::kBullet); }
const RecordNode* FindListPab(RenderContext* c, std::uint16_t id) { return FindStoredList(c, id, 0); }

const char* PabAlignAttribute(RenderContext* c, std::uint16_t id, std::uint32_t leftDefault) {
  const char* fallback = leftDefault != 0 ? " align='left'" : "";
  const auto* defs = static_cast<RecordNode* const*>(c->run.paragraphDefinitions);
  const RecordNode* current = c->run.currentRecord;
  if (current == nullptr || defs == nullptr) return fallback;
  // The id is remapped first and then matched against the definitions' own ids, so the definition
  // that the merge chose supplies the alignment.
  const std::int32_t i = LatestPabDefinitionWithOwnId(c, RemapPabId(c, id), current->recordNumber, true);
  if (i < 0) return fallback;
  switch (RecordWord(defs[i], pab::kJustify)) {
    case 1: return " align='right'";
    case 3: return " align='center'";
    default: return fallback;
  }
}

const RecordNode* DefinitionBefore(const RenderContext* c, const RecordNode* from, std::uint16_t id) {
  const auto* defs = static_cast<RecordNode* const*>(c->run.paragraphDefinitions);
  // Only a run without a definition table walks the chain; with a table, a miss there is final.
  if (defs == nullptr || from == nullptr) return DefinitionBefore(from, id);
  // The run's definitions are in record order: the newest before `from` wins.
  const std::int32_t i = LatestPabDefinitionWithOwnId(c, id, from->recordNumber, false);
  return i >= 0 ? defs[i] : nullptr;
}

const RecordNode* DefinitionBefore(const RecordNode* from, std::uint16_t id) {
  for (const RecordNode* r = from != nullptr ? from->previous : nullptr; r != nullptr; r = r->previous)
    if (r->signature == SigPabDefinition && RecordWord(r, pab::kId) == id) return r;
  return nullptr;
}

// The first definition or reference after the cell decides, and the scan is not stopped by the end
// of the cell. Finding neither, or a reference without a definition, counts as plain.
std::uint32_t CellStartsPlainParagraph(RenderContext* c, const RecordNode* cell) {
  if (cell == nullptr || !IsTableCellSignature(cell->signature)) return 0;
  const RecordNode* d = nullptr;
  for (const RecordNode* r = cell->next; r != nullptr; r = r->next) {
    if (r->signature == SigPabDefinition) {
      d = r;
      break;
    }
    if (r->signature == SigPabReference) {
      d = DefinitionBefore(c, r, RemapPabId(c, RecordWord(r, 2)));
      break;
    }
  }
  if (d == nullptr) return 1;
  if (RecordWord(d, pab::kJustify) != 0) return 0;
  const std::uint16_t f2 = RecordWord(d, pab::kFlags2);
  if (IsListDefinition(d) || (f2 & pab::kRightDefault) == 0) return 0;
  const bool leftDefault = (f2 & pab::kLeftDefault) != 0;
  // A left offset of 20 or less still counts as plain, 21 does not unless the left-default flag is
  // set. With neither an offset nor a percent flag the answer is 0.
  if ((f2 & pab::kLeftOffset) != 0 && (RecordWord(d, pab::kLeftOffsetValue) <= 20 || leftDefault)) return 1;
  if ((f2 & pab::kLeftPercent) != 0 && (RecordWord(d, pab::kLeftPercentValue) == 0 || leftDefault)) return 1;
  return 0;
}

// Text is built apart from the output, so a failure emits nothing.
Status WriteListIndentStyle(RenderContext* c, const RecordNode* reference, const char* styleText) {
  std::string text;
  const Status s = AppendListIndentStyle(c, reference, styleText, &text);
  if (s == 0) Emit(c, text);
  return s;
}

Status AppendListIndentStyle(RenderContext* c, const RecordNode* reference, const char* styleText, std::string* out) {
  if (reference == nullptr) return lib::kMissing;
  const std::string_view s = styleText != nullptr ? styleText : "";
  const bool hasPadding = s.find("padding-left") != std::string_view::npos;
  const bool hasMargin = s.find("margin-left") != std::string_view::npos;
  // A style that already sets both properties needs no indent; this succeeds before the definition
  // is even looked up.
  if (styleText != nullptr && hasPadding && hasMargin) return 0;
  const RecordNode* d = DefinitionBefore(c, reference, RecordWord(reference, 2));
  if (d == nullptr || !IsListDefinition(d)) return lib::kMissing;
  *out += "margin-top:0;margin-bottom:0;";
  const std::uint16_t margin = ListMargin(d);
  int level = 1;
  std::uint32_t step = 0;
  // Looks back for an enclosing list: references with an equal or larger margin are passed over,
  // the first smaller one makes this level 2, and a reference that names no list ends the search.
  for (const RecordNode* r = reference->previous; r != nullptr; r = r->previous) {
    if (r->signature != SigPabReference) continue;
    const RecordNode* outer = DefinitionBefore(c, r, RecordWord(r, 2));
    if (outer == nullptr || !IsListDefinition(outer)) break;
    const std::uint16_t outerMargin = ListMargin(outer);
    if (outerMargin < margin) {
      level = 2;
      step = static_cast<std::uint32_t>(margin - outerMargin);
      break;
    }
  }
  RenderWork* w = RunWork(c);
  const bool outside = w == nullptr || (w->tableDepth == 0 && w->layerDepth == 0);
  const std::uint32_t indent = level == 2 ? step : RecordWord(d, pab::kLeftOffsetValue);
  const std::uint16_t firstOffset = RecordWord(d, pab::kFirstOffsetValue);
  // The top form counts the indent from 1440, the other form from zero. A failed work state is
  // treated as being outside tables and layers.
  const bool topForm = (outside && level == 1) || (RecordWord(d, pab::kFirstLeft) == firstOffset && firstOffset >= 1440);
  char text[48];
  if (!hasPadding) {
    std::snprintf(text, sizeof text, "padding-left: %4.2fin; ", 0.0);
    *out += text;
  }
  if (!hasMargin) {
    // 0.25 is the floor of both forms, since each threshold yields exactly that: (1800 - 1440) /
    // 1440 and 360 / 1440. At top level an offset of 2160 gives 0.50in; a nested list with margin
    // 2160 inside one of 1440 has a step of 720, also 0.50in.
    double inches = 0.25;
    if (topForm && indent >= 1800) inches = (indent - 1440.0) / 1440.0;
    if (!topForm && indent >= 360) inches = indent / 1440.0;
    std::snprintf(text, sizeof text, "margin-left: %4.2fin; ", inches);
    *out += text;
  }
  return 0;
}

// Splits at the first dot only, so "a.b.c" gives element a and class b.c. Both parts are views
// into the caller's text.
StyleSelectorName SplitStyleName(std::string_view name) {
  if (!name.empty() && name[0] == '.') return {{}, name.substr(1)};
  const std::size_t dot = name.find('.');
  if (dot == std::string_view::npos) return {name, {}};
  return {name.substr(0, dot), name.substr(dot + 1)};
}

Status BuildStyleClasses(RenderContext* c) {
  for (const RecordNode* r = c->run.currentRecord; r != nullptr; r = r->next) {
    // The name starts at byte 10, so a longer record has at least one byte for it; strnlen then
    // stops at the record's end when no zero byte follows.
    if (r->signature != SigNamedStyle || r->length <= 10) continue;
    const char* name = reinterpret_cast<const char*>(r->data) + 10;
    const std::size_t room = r->length - 10;
    const std::string_view styleName(name, strnlen(name, room));
    if (!styleName.empty() && styleName[0] == '[') continue;
    const StyleSelectorName parts = SplitStyleName(styleName);
    CssRuleSpec rule;
    rule.element = parts.element;
    rule.className = parts.className;
    rule.pabId = RecordWord(r, 8);
    // The font occupies bytes 48 to 51, hence the minimum of 52. Its third byte indexes the
    // palette, and a value beyond the table gives colour 0.
    if ((RecordLong(r, 4) & 1) != 0 && r->length >= 52) {
      std::memcpy(rule.font, r->data + 48, 4);
      rule.colour = rule.font[2] < kPaletteSize ? kColorPalette[rule.font[2]] : 0;
    }
    // The first failure ends the walk, and rules inserted before it stay in place.
    const Status s = InsertCssRuleByElement(c->run.session, &c->styleRules, rule);
    if (s != 0) return s;
  }
  return 0;
}

}  // namespace vorta
