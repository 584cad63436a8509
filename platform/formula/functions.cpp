// The @function table.
#include "platform/formula/functions.h"

#include "platform/formula/fn_impl.h"
#include "platform/formula/syntax.h"
#include "platform/store/base/bytes.h"
#include "platform/text/ascii_case.h"

namespace vorta {
namespace {

// Describes every @function in one constant table, from which the parser takes names, argument
// counts and keywords, and the evaluator the implementation. A name is first turned into a row
// index, and the index then leads back to the row, so both sides work from the same entry. The
// keyword lists stand apart because the rows hold only spans of them.
constexpr std::string_view kNameKeywords[] = {"Abbreviate", "Canonicalize", "CN", "O",
                                              "OU1",        "OU2",          "OU3", "OU4",
                                              "C"};
constexpr std::string_view kAbstractKeywords[] = {"TextOnly", "TrimWhite"};

// Each constant is a bit mask, not a count: A0 is 1, A1 is 2, A2 is 4 and A3 is 8. Masks can
// therefore be joined with |, as for @Date, where A1 | A3 | FormulaArgs(6) is 2 + 8 + 64 = 74 and
// accepts one, three or six arguments but not two.
constexpr std::uint16_t A0 = FormulaArgs(0);
constexpr std::uint16_t A1 = FormulaArgs(1);
constexpr std::uint16_t A2 = FormulaArgs(2);
constexpr std::uint16_t A3 = FormulaArgs(3);

// A row's position is its index, so inserting or moving a row changes the index of the rows behind
// it for anything that holds one. Names with the same meaning, such as @True, @Yes and @All, share
// an implementation but keep rows of their own, so the index still tells which was written. @If
// takes three or more arguments by its mask, and kOddArgs marks that they must also be odd in
// number: three or five, not four. Lazy rows get no evaluated arguments, which lets @If leave
// branches alone and @IsError see a failure itself.
constexpr FormulaFunction kFunctions[] = {
    // Control and values.
    {"@If", FormulaArgsFrom(3), fn_flag::kOddArgs | fn_flag::kAssignArgs | fn_flag::kLazy, FnIf, {}},
    {"@Do", FormulaArgsFrom(1), fn_flag::kAssignArgs | fn_flag::kLazy, FnDo, {}},
    {"@Return", A1, fn_flag::kLazy, FnReturn, {}},
    {"@Set", A2, 0, FnSet, {}},
    {"@Error", A0, 0, FnError, {}},
    {"@IsError", A1, fn_flag::kLazy, FnIsError, {}},
    {"@Success", A0, 0, FnSuccess, {}},
    {"@Failure", A1, 0, FnFailure, {}},
    {"@True", A0, 0, FnTrue, {}},
    {"@Yes", A0, 0, FnTrue, {}},
    {"@All", A0, 0, FnTrue, {}},
    {"@False", A0, 0, FnFalse, {}},
    {"@No", A0, 0, FnFalse, {}},
    {"@Text", A1, 0, FnText, {}},
    {"@TextToNumber", A1, 0, FnTextToNumber, {}},
    {"@NewLine", A0, 0, FnNewLine, {}},
    {"@Char", A1, 0, FnChar, {}},
    // Actions: compile, refuse to run.
    {"@Command", FormulaArgsFrom(1), fn_flag::kKeywordArg | fn_flag::kAnyKeyword | fn_flag::kLazy, FnAction, {}},
    {"@PostedCommand", FormulaArgsFrom(1), fn_flag::kKeywordArg | fn_flag::kAnyKeyword | fn_flag::kLazy, FnAction, {}},
    // The address a hotspot or link formula opens; stored with the hotspot.
    {"@URLOpen", FormulaArgRange(0, 4), fn_flag::kLazy, FnAction, {}},
    // The editing situation: nobody edits here.
    {"@IsNewDoc", A0, 0, FnFalse, {}},
    {"@IsDocBeingLoaded", A0, 0, FnFalse, {}},
    {"@IsDocBeingEdited", A0, 0, FnFalse, {}},
    {"@IsDocBeingSaved", A0, 0, FnFalse, {}},
    {"@IsDocBeingMailed", A0, 0, FnFalse, {}},
    {"@IsDocBeingRecalculated", A0, 0, FnFalse, {}},
    {"@ClientType", A0, 0, FnClientType, {}},
    {"@ThisName", A0, 0, FnEmptyText, {}},
    {"@ThisValue", A0, 0, FnEmptyText, {}},
    {"@WhichFolders", A0, 0, FnEmptyText, {}},
    // Text.
    {"@Left", A2, 0, FnLeft, {}},
    {"@Right", A2, 0, FnRight, {}},
    {"@LeftBack", A2, 0, FnLeftBack, {}},
    {"@RightBack", A2, 0, FnRightBack, {}},
    {"@Middle", A3, 0, FnMiddle, {}},
    {"@Contains", A2, 0, FnContains, {}},
    {"@Begins", A2, 0, FnBegins, {}},
    {"@Ends", A2, 0, FnEnds, {}},
    {"@Uppercase", A1, 0, FnUppercase, {}},
    {"@Lowercase", A1, 0, FnLowercase, {}},
    {"@ProperCase", A1, 0, FnProperCase, {}},
    {"@Trim", A1, 0, FnTrim, {}},
    {"@Length", A1, 0, FnLength, {}},
    {"@Word", A3, 0, FnWord, {}},
    {"@ReplaceSubstring", A3, 0, FnReplaceSubstring, {}},
    // Lists.
    {"@Elements", A1, 0, FnElements, {}},
    {"@Implode", FormulaArgRange(1, 2), 0, FnImplode, {}},
    {"@Explode", FormulaArgRange(1, 4), 0, FnExplode, {}},
    {"@Replace", A3, 0, FnReplace, {}},
    {"@Member", A2, 0, FnMember, {}},
    {"@IsMember", A2, 0, FnIsMember, {}},
    {"@Unique", A1, 0, FnUnique, {}},
    {"@Subset", A2, 0, FnSubset, {}},
    // Time-dates.
    {"@Now", A0, 0, FnNow, {}},
    {"@Today", A0, 0, FnToday, {}},
    {"@Date", A1 | A3 | FormulaArgs(6), 0, FnDate, {}},
    {"@Time", A1 | A3 | FormulaArgs(6), 0, FnTime, {}},
    {"@Year", A1, 0, FnYear, {}},
    {"@Month", A1, 0, FnMonth, {}},
    {"@Day", A1, 0, FnDay, {}},
    // The note, its database, the user.
    {"@Created", A0, 0, FnCreated, {}},
    {"@Modified", A0, 0, FnModified, {}},
    {"@DocumentUniqueID", A0, 0, FnDocumentUniqueId, {}},
    {"@NoteID", A0, 0, FnNoteId, {}},
    {"@GetField", A1, 0, FnGetField, {}},
    {"@SetField", A2, 0, FnSetField, {}},
    {"@IsAvailable", A1, fn_flag::kFieldNameArg | fn_flag::kLazy, FnIsAvailable, {}},
    {"@IsUnavailable", A1, fn_flag::kFieldNameArg | fn_flag::kLazy, FnIsUnavailable, {}},
    {"@DbName", A0, 0, FnDbName, {}},
    {"@UserName", A0, 0, FnUserName, {}},
    {"@Name", A2, fn_flag::kKeywordArg | fn_flag::kLazy, FnName, kNameKeywords},
    {"@Abstract", FormulaArgs(4), fn_flag::kKeywordArg | fn_flag::kLazy, FnAbstract, kAbstractKeywords},
};

}  // namespace

// Walks the table from the top and takes the first match without regard to ASCII case, so "@if"
// finds "@If". The name must include the "@", as the table's names do.
int FormulaFindFunction(std::string_view name) {
  for (std::size_t k = 0; k < std::size(kFunctions); ++k) {
    if (AsciiEqualNoCase(kFunctions[k].name, name)) return static_cast<int>(k);
  }
  // Callers must test for -1 before narrowing the result to the u16 that FormulaFunctionAt takes,
  // since it would become 65535, far beyond the table.
  return -1;
}

// The index must come from a successful FormulaFindFunction or be checked by the caller, as no
// range test is made here. The reference stays valid for the whole run because the table is
// static.
const FormulaFunction& FormulaFunctionAt(std::uint16_t index) { return kFunctions[index]; }

}  // namespace vorta
