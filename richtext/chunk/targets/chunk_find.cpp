// Finding an element or a text from the chunk's target: the position test
// of a definition, the match-rule words, and the two find entries, which
// locate the target and search the item's records from its range on.
#include <cstring>

#include "foundation/base/member_ids.h"
#include "foundation/elements/fonts/fontspec.h"
#include "foundation/elements/names/element_kinds.h"
#include "platform/text/ascii_case.h"
#include "richtext/chunk/object/chunk_ops.h"
#include "richtext/chunk/object/chunk_props.h"
#include "richtext/chunk/object/rtchunk.h"
#include "richtext/chunk/runner/chunk_opcodes.h"
#include "richtext/item/object/rtitem.h"
#include "richtext/records/scan/chunk_definition.h"
#include "richtext/records/scan/range_search.h"
#include "script/classes/error_table.h"

namespace vorta {

namespace {

constexpr std::uint16_t kFoundText = chunk_member::kFindTextChunk;  // locate, reporting the range to search from

struct RuleWord {
  const char* prefix;
  std::uint16_t rule;
};
constexpr RuleWord kRuleWords[] = {
    {"EXACT", 1}, {"ENTIR", 1}, {"STARTS", 2}, {"ENDS", 3}, {"SUBSTR", 4},
    {"EVENT", 5}, {"FONT", 8},  {"NOTFONT", 9},
};

TextSearchSettings SettingsOf(const KeldoRTChunk* chunk) {
  TextSearchSettings s;
  s.wildcards = chunk->textWildcards;
  s.caseSensitive = chunk->caseSensitive;
  s.accentSensitive = chunk->accentSensitive;
  s.wordBoundaries = chunk->searchWordBoundaries;
  s.regularExpression = chunk->regularExpression;
  return s;
}

// False (status 20017) when the definition names no one position to
// start from.
bool StartsAtOnePosition(KeldoRTChunk* chunk) {
  if (chunk->side != nullptr && DefinitionNamesOnePosition(chunk->side->compiledDefinition)) return true;
  chunk->status = script_error::kArgumentInvalid;
  return false;
}

// The target's range goes into the found-target words.
void LocateStart(KeldoRTChunk* chunk) {
  ClearFoundTargets(chunk);
  RunPropertyOperation(chunk, op::kLocate, kFoundText);
}

}  // namespace

bool DefinitionNamesOnePosition(const ElementSpecClause* chain) {
  if (chain == nullptr) return true;
  if (chain->next == nullptr && chain->relation == ClauseRelation::Everything) return true;
  for (const ElementSpecClause* c = chain; c != nullptr; c = c->next) {
    const ClauseRelation r = c->relation;
    const bool allowed = r == ClauseRelation::Everything || r == ClauseRelation::Contains ||
                         r == ClauseRelation::After || (r == ClauseRelation::Inside && c->next != nullptr);
    if (!allowed) return false;
    if (r != ClauseRelation::Everything && c->rangeCount != 1) return false;
  }
  return true;
}

std::uint16_t MatchRuleFromText(const char* word) {
  if (word == nullptr) return 0;
  for (const RuleWord& w : kRuleWords)
    if (AsciiStartsWithNoCase(word, w.prefix)) return w.rule;
  return 0;
}

std::uint16_t KeldoRTChunk::FindNamedElement(KeldoRTChunk* chunk, std::uint32_t inside, const char* kind,
                                             const char* matchText, std::uint16_t matchLength, const char* rule,
                                             std::uint32_t extra) {
  if (!StartsAtOnePosition(chunk)) return 0;
  const ElementKind elementKind = ElementKindFromPrefix(kind != nullptr ? kind : "");
  const std::uint16_t matchRule = MatchRuleFromText(rule);
  LocateStart(chunk);
  const std::uint32_t first = FoundTarget(chunk, 0);
  if (first == 0 || chunk->item == nullptr) return 0;
  return FindElementInRecordRange(chunk->item, SettingsOf(chunk), inside, first, FoundTarget(chunk, 1), matchText,
                                  matchLength, matchRule, elementKind, extra);
}

std::uint16_t KeldoRTChunk::FindTextElement(KeldoRTChunk* chunk, std::uint32_t inside, const char* text,
                                            std::uint16_t length, const char* rule, const char* matchFont) {
  if (!StartsAtOnePosition(chunk)) return 0;
  const std::uint16_t matchRule = MatchRuleFromText(rule);
  // The match font goes second: the search compares a run's font with the
  // second specification of the pair.
  FontSpecPair specs{};
  FontSpecMaskPair masks{};
  const FontTable* fonts =
      chunk->item != nullptr && chunk->item->state != nullptr ? &chunk->item->state->fontTable : nullptr;
  if (ParseFontSpec("", matchFont, fonts, specs, masks) != 0) return 0;
  LocateStart(chunk);
  if (chunk->item == nullptr) return 0;
  return FindTextInRecordRange(chunk->item, SettingsOf(chunk), inside, FoundTarget(chunk, 0), FoundTarget(chunk, 1),
                               text, length, matchRule, specs, masks);
}

}  // namespace vorta
