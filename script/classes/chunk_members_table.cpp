// Member table of the rich-text chunk class `KeldoRTChunk` (class number 3),
// in the order the class publishes its members. Machine-transcribed data.
#include "script/classes/member_tables.h"

#include <initializer_list>

#include "foundation/base/member_ids.h"
#include "script/classes/class_ids.h"
#include "script/classes/member_words.h"

namespace vorta {
namespace {

using namespace member_word;
using namespace member_flags;

// Each kMTypes array spells out one method's signature: slot 0 is the result, slot 1 is kSelf, and
// the parameters follow from slot 2. New has just the two fixed slots, so its row passes New(0)
// and a null names pointer. The types, the names and the count in the method's row are written out
// separately, so a parameter added to one has to be added to all three.
constexpr std::uint32_t kMTypes2350[] = {kChunkObject, kSelf};
// Three slots less the two fixed ones leave one parameter, which is the 1 in the AppendAnchor
// row's Method(1). kNone in slot 0 means that the method returns nothing.
constexpr std::uint32_t kMTypes2351[] = {kNone, kSelf, kString};
// A names array starts at the first parameter and has no entry for the result or kSelf, so name i
// describes type slot i + 2. AnchorText at index 0 describes slot 2. The masks in
// kChunkContentParams count parameters from the same zero.
constexpr RsxString kMNames2351[] = {u"AnchorText"};
// A kOpt word marks a parameter that the caller may leave out. In the signatures of this table the
// optional parameters form one run at the end, so a new required parameter belongs before that
// run, and its insertion shifts the index of everything behind it.
constexpr std::uint32_t kMTypes2352[] = {kNone, kSelf, kString, kOptString};
constexpr RsxString kMNames2352[] = {u"Pathname", u"DocTypeOverride"};
// Nine slots: two fixed, two required strings and five optional ones, which gives Method(7).
constexpr std::uint32_t kMTypes2353[] = {
    kNone, kSelf, kString, kString, kOptString, kOptString, kOptString, kOptString, kOptString,
};
// The content mask for AppendLink picks indexes 0, 1, 4, 5 and 6 and passes over ViewUNID and
// NoteUNID at 2 and 3. The mask holds positions and no names, so reordering this list without
// changing the mask would mark the wrong arguments, and the compiler would not notice.
constexpr RsxString kMNames2353[] = {
    u"HyperlinkText", u"RepIdOrURL", u"ViewUNID", u"NoteUNID", u"PopupText", u"ServerHint",
    u"AnchorText",
};
// NewParagraph is a switch but is typed as an integer. The table uses no boolean word; on/off
// arguments are kInteger or kOptInteger throughout.
constexpr std::uint32_t kMTypes2354[] = {kNone, kSelf, kInteger, kOptInteger};
constexpr RsxString kMNames2354[] = {u"Count", u"NewParagraph"};
// Twenty-four slots: the two fixed ones, two optional integers and twenty optional strings, hence
// Method(22). Slot 0 is kInteger, so AppendRow gives a result back, while AppendTable returns
// nothing.
constexpr std::uint32_t kMTypes2355[] = {
    kInteger, kSelf, kOptInteger, kOptInteger, kOptString, kOptString, kOptString, kOptString,
    kOptString, kOptString, kOptString, kOptString, kOptString, kOptString, kOptString, kOptString,
    kOptString, kOptString, kOptString, kOptString, kOptString, kOptString, kOptString, kOptString,
};
// Column N sits at index N + 1: Col1 at 2 and Col20 at 21. That is where Range(2, 21) in the
// content list comes from, and a parameter added before Col1 would have to move both ends of it.
constexpr RsxString kMNames2355[] = {
    u"CopyContents", u"RowToCopy", u"Col1", u"Col2", u"Col3", u"Col4", u"Col5", u"Col6",
    u"Col7", u"Col8", u"Col9", u"Col10", u"Col11", u"Col12", u"Col13", u"Col14", u"Col15",
    u"Col16", u"Col17", u"Col18", u"Col19", u"Col20",
};
// kChunkObject in a parameter slot means that the caller passes another object of this class. The
// same word in slot 0, as in New or DefineSubChunk, means that one is returned.
constexpr std::uint32_t kMTypes2356[] = {kNone, kSelf, kChunkObject, kOptInteger};
constexpr RsxString kMNames2356[] = {u"Chunk", u"RespectParagraphStyles"};
// The first parameter is a kVariant, so the signature leaves its type open, and the three strings
// that go with it are optional. AppendMimePart begins with the same four parameters and adds a
// fifth.
constexpr std::uint32_t kMTypes2357[] = {
    kNone, kSelf, kVariant, kOptString, kOptString, kOptString,
};
constexpr RsxString kMNames2357[] = {u"ServerOrRTItem", u"FilePath", u"NoteID", u"Fieldname"};
// The single Name argument looks like an identifier, yet it is in the content list because it is a
// design title. The form and page body methods further down follow the same rule.
constexpr std::uint32_t kMTypes2358[] = {kNone, kSelf, kString};
constexpr RsxString kMNames2358[] = {u"Name"};
// Twenty-five slots: two fixed, two required integers and twenty-one optional variants, which
// cover TableProperties and the twenty columns. That gives Method(23). The columns are kOptVariant
// here but kOptString in AppendRow, so the two column runs can't be copied from one to the other.
constexpr std::uint32_t kMTypes2359[] = {
    kNone, kSelf, kInteger, kInteger, kOptVariant, kOptVariant, kOptVariant, kOptVariant,
    kOptVariant, kOptVariant, kOptVariant, kOptVariant, kOptVariant, kOptVariant, kOptVariant,
    kOptVariant, kOptVariant, kOptVariant, kOptVariant, kOptVariant, kOptVariant, kOptVariant,
    kOptVariant, kOptVariant, kOptVariant,
};
// Column N sits at index N + 2, because three parameters come before Col1. The mask is therefore
// Range(3, 22), one position higher than the one for AppendRow.
constexpr RsxString kMNames2359[] = {
    u"RowCount", u"ColumnCount", u"TableProperties", u"Col1", u"Col2", u"Col3", u"Col4",
    u"Col5", u"Col6", u"Col7", u"Col8", u"Col9", u"Col10", u"Col11", u"Col12", u"Col13",
    u"Col14", u"Col15", u"Col16", u"Col17", u"Col18", u"Col19", u"Col20",
};
constexpr std::uint32_t kMTypes2360[] = {kNone, kSelf, kInteger};
constexpr RsxString kMNames2360[] = {u"Count"};
// Text at index 0 is content and is masked with P({0}). FontSpecs is a formatting argument and
// stays out of the mask.
constexpr std::uint32_t kMTypes2361[] = {kNone, kSelf, kString, kOptString};
constexpr RsxString kMNames2361[] = {u"Text", u"FontSpecs"};
// Fourteen slots give Method(12). ReplicaID is the one required parameter; the other eleven may be
// left out.
constexpr std::uint32_t kMTypes2362[] = {
    kNone, kSelf, kString, kOptString, kOptString, kOptString, kOptString, kOptString, kOptString,
    kOptString, kOptString, kOptString, kOptString, kOptString,
};
// The Match names trail their partners by five places up to MatchHintServer: ReplicaID 0 and
// MatchReplicaID 5, ServerHint 4 and MatchHintServer 9. AnchorText and MatchAnchorText break the
// pattern, side by side at 10 and 11. The content mask P({3, 4, 8, 9, 10, 11}) follows these
// positions, so it can't be worked out from the offset alone.
constexpr RsxString kMNames2362[] = {
    u"ReplicaID", u"ViewUNID", u"NoteUNID", u"PopupText", u"ServerHint", u"MatchReplicaID",
    u"MatchViewUNID", u"MatchNoteUNID", u"MatchPopupText", u"MatchHintServer", u"AnchorText",
    u"MatchAnchorText",
};
// The value to set is required and the value to match is optional, in that order. ChangeParagraph
// keeps the same shape: required string, optional match string, optional integer flag.
constexpr std::uint32_t kMTypes2363[] = {kNone, kSelf, kString, kOptString, kOptInteger};
constexpr RsxString kMNames2363[] = {u"FontSpecs", u"MatchFontSpecs", u"IncludeNonTextFlag"};
constexpr std::uint32_t kMTypes2364[] = {kNone, kSelf, kString, kOptString, kOptInteger};
constexpr RsxString kMNames2364[] = {u"ParagraphSpecs", u"MatchParagraphSpecs", u"ForceSetFlag"};
// The result is a chunk object, so the caller gets a second object beside the one it called the
// method on. NamedType may be omitted.
constexpr std::uint32_t kMTypes2365[] = {kChunkObject, kSelf, kString, kOptString};
constexpr RsxString kMNames2365[] = {u"Definition", u"NamedType"};
// These two words are the whole signature of a method with no parameters and no result. Its row
// passes nullptr in place of a names array and Method(0).
constexpr std::uint32_t kMTypes2366[] = {kNone, kSelf};
// The result word is kRefString, not the kString that GetTextValue uses. GetTableProperties,
// GetTargetProperties and ExtractOLEFile have it too. The two words are distinct in this table, so
// keep the one that stands here.
constexpr std::uint32_t kMTypes2367[] = {kRefString, kSelf, kString, kOptString};
constexpr RsxString kMNames2367[] = {u"Pathname", u"FormatOverride"};
// The answer to a yes/no question also comes back as kInteger, in line with the integer flags
// among the parameters.
constexpr std::uint32_t kMTypes2368[] = {kInteger, kSelf, kString};
constexpr RsxString kMNames2368[] = {u"FontSpecs"};
// GetNextTarget, GetPreviousTarget and GetLastTarget have identical signatures but an array each,
// so changing one leaves the other two as they are.
constexpr std::uint32_t kMTypes2369[] = {kInteger, kSelf};
constexpr std::uint32_t kMTypes2370[] = {kInteger, kSelf};
// This array belongs to the method published as GetTextValue, whose id constant is kGetText.
// Search for the string in the row, not for the constant, when starting from a script.
constexpr std::uint32_t kMTypes2371[] = {kString, kSelf, kString};
constexpr RsxString kMNames2371[] = {u"SubDef"};
// The one parameter is optional, so Highlight may be called with no arguments, although its row
// says Method(1). The count covers optional parameters as well.
constexpr std::uint32_t kMTypes2372[] = {kNone, kSelf, kOptInteger};
constexpr RsxString kMNames2372[] = {u"IncludeNonText"};
constexpr std::uint32_t kMTypes2373[] = {kNone, kSelf, kString};
constexpr RsxString kMNames2373[] = {u"Text"};
// From here to kMTypes2384 the Insert methods repeat the Append methods of kMTypes2351 to
// kMTypes2361, in the same order and with the same words and names. The suffixes differ by 23:
// AppendTable is 2359 and InsertTable is 2382. A signature change to one half of a pair normally
// has a counterpart in the other, but nothing in the code ties them together.
constexpr std::uint32_t kMTypes2374[] = {kNone, kSelf, kString};
constexpr RsxString kMNames2374[] = {u"AnchorText"};
constexpr std::uint32_t kMTypes2375[] = {kNone, kSelf, kString, kOptString};
constexpr RsxString kMNames2375[] = {u"Pathname", u"DocTypeOverride"};
// Same seven parameters as AppendLink, so both rows of the content list carry the mask P({0, 1, 4,
// 5, 6}).
constexpr std::uint32_t kMTypes2376[] = {
    kNone, kSelf, kString, kString, kOptString, kOptString, kOptString, kOptString, kOptString,
};
constexpr RsxString kMNames2376[] = {
    u"HyperlinkText", u"RepIdOrURL", u"ViewUNID", u"NoteUNID", u"PopupText", u"ServerHint",
    u"AnchorText",
};
constexpr std::uint32_t kMTypes2377[] = {kNone, kSelf, kInteger, kOptInteger};
constexpr RsxString kMNames2377[] = {u"Count", u"NewParagraph"};
// Matches AppendRow word for word, including the kInteger result.
constexpr std::uint32_t kMTypes2378[] = {
    kInteger, kSelf, kOptInteger, kOptInteger, kOptString, kOptString, kOptString, kOptString,
    kOptString, kOptString, kOptString, kOptString, kOptString, kOptString, kOptString, kOptString,
    kOptString, kOptString, kOptString, kOptString, kOptString, kOptString, kOptString, kOptString,
};
// Col1 to Col20 again occupy indexes 2 to 21, so InsertRow shares the mask Range(2, 21).
constexpr RsxString kMNames2378[] = {
    u"CopyContents", u"RowToCopy", u"Col1", u"Col2", u"Col3", u"Col4", u"Col5", u"Col6",
    u"Col7", u"Col8", u"Col9", u"Col10", u"Col11", u"Col12", u"Col13", u"Col14", u"Col15",
    u"Col16", u"Col17", u"Col18", u"Col19", u"Col20",
};
constexpr std::uint32_t kMTypes2379[] = {kNone, kSelf, kChunkObject, kOptInteger};
constexpr RsxString kMNames2379[] = {u"Chunk", u"RespectParagraphStyles"};
// The open kVariant followed by three optional strings, as in AppendRTItem.
constexpr std::uint32_t kMTypes2380[] = {
    kNone, kSelf, kVariant, kOptString, kOptString, kOptString,
};
constexpr RsxString kMNames2380[] = {u"ServerOrRTItem", u"FilePath", u"NoteID", u"Fieldname"};
constexpr std::uint32_t kMTypes2381[] = {kNone, kSelf, kString};
constexpr RsxString kMNames2381[] = {u"Name"};
// As in AppendTable, the columns are variants and begin at index 3, after RowCount, ColumnCount
// and TableProperties.
constexpr std::uint32_t kMTypes2382[] = {
    kNone, kSelf, kInteger, kInteger, kOptVariant, kOptVariant, kOptVariant, kOptVariant,
    kOptVariant, kOptVariant, kOptVariant, kOptVariant, kOptVariant, kOptVariant, kOptVariant,
    kOptVariant, kOptVariant, kOptVariant, kOptVariant, kOptVariant, kOptVariant, kOptVariant,
    kOptVariant, kOptVariant, kOptVariant,
};
constexpr RsxString kMNames2382[] = {
    u"RowCount", u"ColumnCount", u"TableProperties", u"Col1", u"Col2", u"Col3", u"Col4",
    u"Col5", u"Col6", u"Col7", u"Col8", u"Col9", u"Col10", u"Col11", u"Col12", u"Col13",
    u"Col14", u"Col15", u"Col16", u"Col17", u"Col18", u"Col19", u"Col20",
};
constexpr std::uint32_t kMTypes2383[] = {kNone, kSelf, kInteger};
constexpr RsxString kMNames2383[] = {u"Count"};
constexpr std::uint32_t kMTypes2384[] = {kNone, kSelf, kString, kOptString};
constexpr RsxString kMNames2384[] = {u"Text", u"FontSpecs"};
// WildcardString is required here, while MakeLinkByData takes a parameter of the same name as
// optional. Check which of the two is meant before copying the signature.
constexpr std::uint32_t kMTypes2385[] = {kNone, kSelf, kString};
constexpr RsxString kMNames2385[] = {u"WildcardString"};
// Four required strings and two optional ones make Method(6). LinkMatching shares this parameter
// shape with the Matching methods of kMTypes2801 to kMTypes2806 and with WikiMatching.
constexpr std::uint32_t kMTypes2386[] = {
    kNone, kSelf, kString, kString, kString, kString, kOptString, kOptString,
};
constexpr RsxString kMNames2386[] = {
    u"Server", u"FilePath", u"ViewName", u"Fieldname", u"Fieldname2", u"Properties",
};
// One required string and five optional ones, where AppendLink has two required strings.
constexpr std::uint32_t kMTypes2387[] = {
    kNone, kSelf, kString, kOptString, kOptString, kOptString, kOptString, kOptString,
};
// This is the AppendLink list without HyperlinkText, so every later name sits one place lower:
// PopupText is 3 here and 4 there. The mask is P({0, 3, 4, 5}) for that reason and can't be shared
// with AppendLink.
constexpr RsxString kMNames2387[] = {
    u"RepIdOrURL", u"ViewUNID", u"NoteUNID", u"PopupText", u"ServerHint", u"AnchorText",
};
// kOptString is the whole difference from LinkByData: MakeLinkByData may be called without a
// wildcard.
constexpr std::uint32_t kMTypes2388[] = {kNone, kSelf, kOptString};
constexpr RsxString kMNames2388[] = {u"WildcardString"};
constexpr std::uint32_t kMTypes2389[] = {kNone, kSelf};
constexpr std::uint32_t kMTypes2390[] = {kNone, kSelf, kOptInteger};
constexpr RsxString kMNames2390[] = {u"ExcludeURLs"};
constexpr std::uint32_t kMTypes2391[] = {kNone, kSelf};
// Target and ReplaceWith are both required, and both are masked as content with P({0, 1}): the one
// is matched against the item's text, the other is written into it.
constexpr std::uint32_t kMTypes2392[] = {kNone, kSelf, kString, kString, kOptString};
// Include_Filter has an underscore here and in ReplaceTextWithJSON, but UserReplaceText spells it
// IncludeFilter. These strings are the published parameter names, so making them uniform would
// change what the class publishes.
constexpr RsxString kMNames2392[] = {u"Target", u"ReplaceWith", u"Include_Filter"};
// All four edges are optional strings, so a caller may give a single edge and leave out the rest.
constexpr std::uint32_t kMTypes2393[] = {
    kNone, kSelf, kOptString, kOptString, kOptString, kOptString,
};
// The order is Top, Bottom, Left, Right. MergeCells names the same four words in the order Top,
// Left, Bottom, Right and types them as integers, so positions can't be carried over from one to
// the other.
constexpr RsxString kMNames2393[] = {u"Top", u"Bottom", u"Left", u"Right"};
constexpr std::uint32_t kMTypes2394[] = {kNone, kSelf, kString};
constexpr RsxString kMNames2394[] = {u"Color"};
// Published as SetTextValue, with the id constant kSetText. SubDef comes first, so Text is at
// index 1 and its mask is P({1}), unlike the P({0}) of AppendText.
constexpr std::uint32_t kMTypes2395[] = {kNone, kSelf, kString, kString, kOptString};
constexpr RsxString kMNames2395[] = {u"SubDef", u"Text", u"FontSpecs"};
// NumericSort and ReverseSort are at indexes 1 and 2 here. In SortByRow they move to 2 and 3,
// because SkipTitle comes before them.
constexpr std::uint32_t kMTypes2396[] = {kNone, kSelf, kString, kOptInteger, kOptInteger};
constexpr RsxString kMNames2396[] = {u"SortBy", u"NumericSort", u"ReverseSort"};
// Row is a required integer, where Sort takes its key as a string.
constexpr std::uint32_t kMTypes2397[] = {
    kNone, kSelf, kInteger, kOptInteger, kOptInteger, kOptInteger, kOptString,
};
constexpr RsxString kMNames2397[] = {
    u"Row", u"SkipTitle", u"NumericSort", u"ReverseSort", u"Properties",
};
constexpr std::uint32_t kMTypes2398[] = {kNone, kSelf, kString};
constexpr RsxString kMNames2398[] = {u"MatchString"};
// The signature has no replacement text, only the target and an optional filter, so it is one
// required parameter shorter than ReplaceText.
constexpr std::uint32_t kMTypes2399[] = {kNone, kSelf, kString, kOptString};
constexpr RsxString kMNames2399[] = {u"Target", u"IncludeFilter"};
constexpr std::uint32_t kMTypes2400[] = {kNone, kSelf, kString};
constexpr RsxString kMNames2400[] = {u"Definition"};
// The row for ZoomOnProperty uses MarkedMethod(1) in place of Method(1). The signature itself
// shows no difference, so the mark has to be kept in the row.
constexpr std::uint32_t kMTypes2401[] = {kNone, kSelf, kString};
constexpr RsxString kMNames2401[] = {u"PropertyName"};
constexpr std::uint32_t kMTypes2402[] = {kNone, kSelf};
// InsideChunkFlag is optional here and in FindTextChunk, but FindNamedChunk requires it. All three
// return a chunk object.
constexpr std::uint32_t kMTypes2403[] = {kChunkObject, kSelf, kOptInteger};
constexpr RsxString kMNames2403[] = {u"InsideChunkFlag"};
// Title is the required argument and the one masked as content. The font and color arguments are
// options.
constexpr std::uint32_t kMTypes2404[] = {kNone, kSelf, kString, kOptString, kOptString};
constexpr RsxString kMNames2404[] = {u"Title", u"FontSpecs", u"FontColor"};
// Four required integers: a cell range needs all its edges, so none of them is optional as they
// are in SetCellBorders.
constexpr std::uint32_t kMTypes2405[] = {kInteger, kSelf, kInteger, kInteger, kInteger, kInteger};
constexpr RsxString kMNames2405[] = {u"Top", u"Left", u"Bottom", u"Right"};
constexpr std::uint32_t kMTypes2406[] = {kNone, kSelf};
// Reads one edge per call, named by the BorderEdge string, while SetCellBorders takes all four
// edges at once.
constexpr std::uint32_t kMTypes2407[] = {kString, kSelf, kString};
constexpr RsxString kMNames2407[] = {u"BorderEdge"};
// The suffixes go from 2407 to 2409 here, and further down from 2449 to 2801. They serve to pair
// an array with its names and its row; nothing counts with them, so a gap has no effect.
constexpr std::uint32_t kMTypes2409[] = {kNone, kSelf};
constexpr std::uint32_t kMTypes2410[] = {kNone, kSelf};
// Twelve slots give Method(10): the field name is required and nine optional strings follow.
constexpr std::uint32_t kMTypes2411[] = {
    kNone, kSelf, kString, kOptString, kOptString, kOptString, kOptString, kOptString, kOptString,
    kOptString, kOptString, kOptString,
};
// The content mask P({3, 4, 5, 7}) selects DefaultFormula, InputTranslation, InputValidation and
// Choices. FontSpecs at 6 lies between them and is left out, which is why the mask is a list and
// not a Range.
constexpr RsxString kMNames2411[] = {
    u"Fieldname", u"FieldType", u"EditType", u"DefaultFormula", u"InputTranslation",
    u"InputValidation", u"FontSpecs", u"Choices", u"Description", u"Properties",
};
// Two required strings, then an optional string and two optional integers. The value arguments are
// strings and the flag arguments integers.
constexpr std::uint32_t kMTypes2412[] = {
    kNone, kSelf, kString, kString, kOptString, kOptInteger, kOptInteger,
};
// The new value comes before the old one, ToValue before FromValue and ToFlags before FromFlags.
// Callers who pass arguments by position have to follow that order.
constexpr RsxString kMNames2412[] = {
    u"PropertyName", u"ToValue", u"FromValue", u"ToFlags", u"FromFlags",
};
// TableProperties is a required string here but an optional variant in AppendTable, although the
// name is the same.
constexpr std::uint32_t kMTypes2413[] = {kNone, kSelf, kString};
constexpr RsxString kMNames2413[] = {u"TableProperties"};
// The result is kRefString, and PropertyName may be omitted, so the method can be called with no
// arguments.
constexpr std::uint32_t kMTypes2414[] = {kRefString, kSelf, kOptString};
constexpr RsxString kMNames2414[] = {u"PropertyName"};
// Word for word the signature of AppendField, so InsertField also uses the mask P({3, 4, 5, 7}).
constexpr std::uint32_t kMTypes2415[] = {
    kNone, kSelf, kString, kOptString, kOptString, kOptString, kOptString, kOptString, kOptString,
    kOptString, kOptString, kOptString,
};
constexpr RsxString kMNames2415[] = {
    u"Fieldname", u"FieldType", u"EditType", u"DefaultFormula", u"InputTranslation",
    u"InputValidation", u"FontSpecs", u"Choices", u"Description", u"Properties",
};
// FieldSpec is optional, yet it still counts in Method(1) and has its own entry in the content
// list. RemoveFields has the same signature.
constexpr std::uint32_t kMTypes2416[] = {kNone, kSelf, kOptString};
constexpr RsxString kMNames2416[] = {u"FieldSpec"};
// Slot 0 holds kRefInteger, a result word that only AppendParagraph and InsertParagraph have. The
// other integer results are plain kInteger or kLong.
constexpr std::uint32_t kMTypes2417[] = {kRefInteger, kSelf, kString, kOptString, kOptString};
// HideFormula at index 2 is masked as content with P({2}), while the style and font strings before
// it are not.
constexpr RsxString kMNames2417[] = {u"ParagraphStyle", u"FontSpecs", u"HideFormula"};
constexpr std::uint32_t kMTypes2418[] = {kString, kSelf, kString};
constexpr RsxString kMNames2418[] = {u"SubDef"};
// All five parameters are optional. The last is a variant and not a string, so the run of
// kOptString ends one slot early.
constexpr std::uint32_t kMTypes2419[] = {
    kString, kSelf, kOptString, kOptString, kOptString, kOptString, kOptVariant,
};
// Properties at index 2 is what P({2}) in the content list refers to. The type parameter is
// spelled XML_type here but HTMLType in GenerateHTML, which otherwise has the same list.
constexpr RsxString kMNames2419[] = {
    u"Definition", u"XML_type", u"Properties", u"Reserved1", u"Reserved2",
};
// Twelve slots give MarkedMethod(10), but there is no names array and the row passes nullptr. A
// null names pointer therefore doesn't mean that a method has no parameters; code that walks the
// names has to test the pointer apart from the count.
constexpr std::uint32_t kMTypes2420[] = {
    kNone, kSelf, kLong, kString, kString, kString, kString, kInteger, kInteger, kInteger,
    kOptString, kOptString,
};
// TargetType is optional and is the second parameter here. In SetHTMLValue it is the third,
// because Value is inserted before it.
constexpr std::uint32_t kMTypes2421[] = {kString, kSelf, kString, kOptString};
constexpr RsxString kMNames2421[] = {u"Tagname", u"TargetType"};
constexpr std::uint32_t kMTypes2422[] = {kNone, kSelf, kString, kString, kOptString};
constexpr RsxString kMNames2422[] = {u"Tagname", u"Value", u"TargetType"};
// Value at index 1 and Title at index 3 are content, giving the mask P({1, 3}), which is 2 + 8 =
// 10. HotspotType and Properties are left out.
constexpr std::uint32_t kMTypes2423[] = {kNone, kSelf, kString, kString, kOptString, kOptString};
constexpr RsxString kMNames2423[] = {u"HotspotType", u"Value", u"Properties", u"Title"};
// AppendResource, InsertResource and ChangeResource share this shape: two required strings for
// type and name, then optional properties.
constexpr std::uint32_t kMTypes2424[] = {kNone, kSelf, kString, kString, kOptString};
constexpr RsxString kMNames2424[] = {u"ResourceType", u"ResourceName", u"Properties"};
// The types and names equal those of AppendHotspot, but the InsertHotspot row uses MarkedMethod(4)
// where AppendHotspot has Method(4). The two rows are not interchangeable.
constexpr std::uint32_t kMTypes2425[] = {kNone, kSelf, kString, kString, kOptString, kOptString};
constexpr RsxString kMNames2425[] = {u"HotspotType", u"Value", u"Properties", u"Title"};
constexpr std::uint32_t kMTypes2426[] = {kNone, kSelf, kString, kString, kOptString};
constexpr RsxString kMNames2426[] = {u"ResourceType", u"ResourceName", u"Properties"};
// No parameter is required, and the result is a chunk object. Text is at index 1, behind the flag,
// so its mask is P({1}).
constexpr std::uint32_t kMTypes2427[] = {
    kChunkObject, kSelf, kOptInteger, kOptString, kOptString, kOptString,
};
constexpr RsxString kMNames2427[] = {u"InsideChunkFlag", u"Text", u"MatchRules", u"MatchFont"};
constexpr std::uint32_t kMTypes2428[] = {kNone, kSelf, kString, kString, kOptString};
constexpr RsxString kMNames2428[] = {u"ResourceType", u"ResourceName", u"Properties"};
// Returns kRefInteger as AppendParagraph does and masks the same HideFormula position.
constexpr std::uint32_t kMTypes2429[] = {kRefInteger, kSelf, kString, kOptString, kOptString};
constexpr RsxString kMNames2429[] = {u"ParagraphStyle", u"FontSpecs", u"HideFormula"};
constexpr std::uint32_t kMTypes2430[] = {kNone, kSelf, kOptString};
constexpr RsxString kMNames2430[] = {u"FieldSpec"};
// Same words as GenerateXML: a string result, four optional strings and one optional variant.
constexpr std::uint32_t kMTypes2431[] = {
    kString, kSelf, kOptString, kOptString, kOptString, kOptString, kOptVariant,
};
constexpr RsxString kMNames2431[] = {
    u"Definition", u"HTMLType", u"Properties", u"Reserved1", u"Reserved2",
};
constexpr std::uint32_t kMTypes2432[] = {kInteger, kSelf};
// AppendXML and InsertXML return a string and make every parameter optional. AppendHTML and
// InsertHTML look like their counterparts but return nothing and require two strings, so the
// signatures must not be merged.
constexpr std::uint32_t kMTypes2433[] = {kString, kSelf, kOptString, kOptString};
constexpr RsxString kMNames2433[] = {u"Source", u"Properties"};
constexpr std::uint32_t kMTypes2434[] = {kString, kSelf, kOptString, kOptString};
constexpr RsxString kMNames2434[] = {u"Source", u"Properties"};
// GetCount returns kLong, whereas GetNextTarget and its siblings return kInteger.
constexpr std::uint32_t kMTypes2435[] = {kLong, kSelf, kString};
constexpr RsxString kMNames2435[] = {u"TargetType"};
// TargetType is required and PropertyName optional, with a kRefString result like that of
// GetTableProperties.
constexpr std::uint32_t kMTypes2436[] = {kRefString, kSelf, kString, kOptString};
constexpr RsxString kMNames2436[] = {u"TargetType", u"PropertyName"};
// Both strings are required. Properties at index 1 is content and is masked with P({1}).
constexpr std::uint32_t kMTypes2437[] = {kNone, kSelf, kString, kString};
constexpr RsxString kMNames2437[] = {u"TargetType", u"Properties"};
// The graphic methods require ImageType and Value and leave Properties optional. InsertGraphic
// repeats the signature.
constexpr std::uint32_t kMTypes2438[] = {kNone, kSelf, kString, kString, kOptString};
constexpr RsxString kMNames2438[] = {u"ImageType", u"Value", u"Properties"};
constexpr std::uint32_t kMTypes2439[] = {kNone, kSelf, kString, kString, kOptString};
constexpr RsxString kMNames2439[] = {u"ImageType", u"Value", u"Properties"};
// Seven slots give Method(5): the four parameters of AppendRTItem plus the optional HeaderFragment
// at the end, so the first four indexes agree between the two methods.
constexpr std::uint32_t kMTypes2440[] = {
    kNone, kSelf, kVariant, kOptString, kOptString, kOptString, kOptString,
};
constexpr RsxString kMNames2440[] = {
    u"ServerOrRTItem", u"FilePath", u"NoteID", u"Fieldname", u"HeaderFragment",
};
constexpr std::uint32_t kMTypes2441[] = {
    kNone, kSelf, kVariant, kOptString, kOptString, kOptString, kOptString,
};
constexpr RsxString kMNames2441[] = {
    u"ServerOrRTItem", u"FilePath", u"NoteID", u"Fieldname", u"HeaderFragment",
};
// The four position and size arguments are required strings, while ZIndex is a required integer.
// Ten slots give Method(8).
constexpr std::uint32_t kMTypes2442[] = {
    kNone, kSelf, kString, kString, kString, kString, kInteger, kOptString, kOptString, kOptString,
};
// HideFormula is the last name, at index 7, so its mask P({7}) is the single bit 1 << 7, or 128.
// InsertLayer uses the same one.
constexpr RsxString kMNames2442[] = {
    u"Top", u"Left", u"Height", u"Width", u"ZIndex", u"Properties", u"ParagraphStyle",
    u"HideFormula",
};
// The longest signature of the table, shared with InsertViewAsTable: 27 slots, of which two are
// fixed, three are required strings and 22 are optional strings, for Method(25).
constexpr std::uint32_t kMTypes2443[] = {
    kNone, kSelf, kString, kString, kString, kOptString, kOptString, kOptString, kOptString,
    kOptString, kOptString, kOptString, kOptString, kOptString, kOptString, kOptString, kOptString,
    kOptString, kOptString, kOptString, kOptString, kOptString, kOptString, kOptString, kOptString,
    kOptString, kOptString,
};
// Five parameters come before Col1, so column N is at index N + 4 and the mask is Range(5, 24).
// Index 24 is the highest bit set in any content mask here, still within the 32 bits a mask has.
constexpr RsxString kMNames2443[] = {
    u"Server", u"FilePath", u"ViewName", u"Selection", u"TableProperties", u"Col1", u"Col2",
    u"Col3", u"Col4", u"Col5", u"Col6", u"Col7", u"Col8", u"Col9", u"Col10", u"Col11",
    u"Col12", u"Col13", u"Col14", u"Col15", u"Col16", u"Col17", u"Col18", u"Col19", u"Col20",
};
// The flag is a required kInteger, not the kOptInteger found in GetNextChunk and FindTextChunk,
// because a required TargetType follows it.
constexpr std::uint32_t kMTypes2444[] = {
    kChunkObject, kSelf, kInteger, kString, kOptString, kOptString, kOptString,
};
// MatchStr at index 2 is the text to search for and gets the mask P({2}). TargetType and
// MatchRules steer the search and are not content.
constexpr RsxString kMNames2444[] = {
    u"InsideChunkFlag", u"TargetType", u"MatchStr", u"MatchRules", u"MatchAdditional",
};
constexpr std::uint32_t kMTypes2445[] = {
    kNone, kSelf, kString, kString, kString, kString, kInteger, kOptString, kOptString, kOptString,
};
constexpr RsxString kMNames2445[] = {
    u"Top", u"Left", u"Height", u"Width", u"ZIndex", u"Properties", u"ParagraphStyle",
    u"HideFormula",
};
// Identical to AppendViewAsTable, with the columns again at indexes 5 to 24.
constexpr std::uint32_t kMTypes2446[] = {
    kNone, kSelf, kString, kString, kString, kOptString, kOptString, kOptString, kOptString,
    kOptString, kOptString, kOptString, kOptString, kOptString, kOptString, kOptString, kOptString,
    kOptString, kOptString, kOptString, kOptString, kOptString, kOptString, kOptString, kOptString,
    kOptString, kOptString,
};
constexpr RsxString kMNames2446[] = {
    u"Server", u"FilePath", u"ViewName", u"Selection", u"TableProperties", u"Col1", u"Col2",
    u"Col3", u"Col4", u"Col5", u"Col6", u"Col7", u"Col8", u"Col9", u"Col10", u"Col11",
    u"Col12", u"Col13", u"Col14", u"Col15", u"Col16", u"Col17", u"Col18", u"Col19", u"Col20",
};
// Looks like the other hotspot signatures, but the fourth parameter is Coordinates and not Title.
// The mask P({1, 3}) is the same, yet bit 3 stands for something else.
constexpr std::uint32_t kMTypes2447[] = {kNone, kSelf, kString, kString, kOptString, kOptString};
constexpr RsxString kMNames2447[] = {u"HotspotType", u"Value", u"Properties", u"Coordinates"};
// AppendHTML and InsertHTML require both the type of the source and the source itself; Properties
// alone may be left out.
constexpr std::uint32_t kMTypes2448[] = {kNone, kSelf, kString, kString, kOptString};
constexpr RsxString kMNames2448[] = {u"SourceType", u"Source", u"Properties"};
constexpr std::uint32_t kMTypes2449[] = {kNone, kSelf, kString, kString, kOptString};
constexpr RsxString kMNames2449[] = {u"SourceType", u"Source", u"Properties"};
// The Matching methods from here to kMTypes2806 take the same words as LinkMatching: server, file,
// view and field are required, and two strings are optional.
constexpr std::uint32_t kMTypes2801[] = {
    kNone, kSelf, kString, kString, kString, kString, kOptString, kOptString,
};
constexpr RsxString kMNames2801[] = {
    u"Server", u"FilePath", u"ViewName", u"Fieldname", u"Fieldname2", u"Properties",
};
constexpr std::uint32_t kMTypes2802[] = {
    kNone, kSelf, kString, kString, kString, kString, kOptString, kOptString,
};
// HighlightMatching calls its fifth parameter Reserved, where the methods around it say
// Fieldname2. The slot is kept, so Properties stays at index 5 for the whole group.
constexpr RsxString kMNames2802[] = {
    u"Server", u"FilePath", u"ViewName", u"Fieldname", u"Reserved", u"Properties",
};
constexpr std::uint32_t kMTypes2803[] = {
    kNone, kSelf, kString, kString, kString, kString, kOptString, kOptString,
};
constexpr RsxString kMNames2803[] = {
    u"Server", u"FilePath", u"ViewName", u"Fieldname", u"Fieldname2", u"Properties",
};
// KeywordMatching returns a string, while the rest of this group returns nothing. Slot 0 is the
// one word that differs from kMTypes2803.
constexpr std::uint32_t kMTypes2804[] = {
    kString, kSelf, kString, kString, kString, kString, kOptString, kOptString,
};
constexpr RsxString kMNames2804[] = {
    u"Server", u"FilePath", u"ViewName", u"Fieldname", u"Fieldname2", u"Properties",
};
constexpr std::uint32_t kMTypes2805[] = {
    kNone, kSelf, kString, kString, kString, kString, kOptString, kOptString,
};
constexpr RsxString kMNames2805[] = {
    u"Server", u"FilePath", u"ViewName", u"Fieldname", u"Fieldname2", u"Properties",
};
constexpr std::uint32_t kMTypes2806[] = {
    kNone, kSelf, kString, kString, kString, kString, kOptString, kOptString,
};
constexpr RsxString kMNames2806[] = {
    u"Server", u"FilePath", u"ViewName", u"Fieldname", u"Fieldname2", u"Properties",
};
constexpr std::uint32_t kMTypes2807[] = {kNone, kSelf, kOptString};
constexpr RsxString kMNames2807[] = {u"Properties"};
// The form and page body methods, up to kMTypes2811, each take one required Name. It is a design
// title, so all four have the mask P({0}) in the content list.
constexpr std::uint32_t kMTypes2808[] = {kNone, kSelf, kString};
constexpr RsxString kMNames2808[] = {u"Name"};
constexpr std::uint32_t kMTypes2809[] = {kNone, kSelf, kString};
constexpr RsxString kMNames2809[] = {u"Name"};
constexpr std::uint32_t kMTypes2810[] = {kNone, kSelf, kString};
constexpr RsxString kMNames2810[] = {u"Name"};
constexpr std::uint32_t kMTypes2811[] = {kNone, kSelf, kString};
constexpr RsxString kMNames2811[] = {u"Name"};
// Pathname is required; the display name and the properties are optional.
constexpr std::uint32_t kMTypes2812[] = {kNone, kSelf, kString, kOptString, kOptString};
// DisplayFileName at index 1 is content and is masked with P({1}). Pathname at index 0 is a file
// path, which the content list leaves out.
constexpr RsxString kMNames2812[] = {u"Pathname", u"DisplayFileName", u"Properties"};
constexpr std::uint32_t kMTypes2813[] = {kNone, kSelf, kString, kOptString, kOptString};
constexpr RsxString kMNames2813[] = {u"Pathname", u"DisplayFileName", u"Properties"};
constexpr std::uint32_t kMTypes2814[] = {kNone, kSelf, kOptString};
constexpr RsxString kMNames2814[] = {u"Properties"};
// There is no Pathname in front, so DisplayFileName is at index 0 here and not at 1 as in
// AppendFileAttachment. Both parameters are optional.
constexpr std::uint32_t kMTypes2815[] = {kNone, kSelf, kOptString, kOptString};
constexpr RsxString kMNames2815[] = {u"DisplayFileName", u"Properties"};
constexpr std::uint32_t kMTypes2816[] = {
    kNone, kSelf, kString, kString, kString, kString, kOptString, kOptString,
};
// The fifth parameter is Formula, in the slot where most Matching methods have Fieldname2, and it
// stays optional.
constexpr RsxString kMNames2816[] = {
    u"Server", u"FilePath", u"ViewName", u"Fieldname", u"Formula", u"Properties",
};
// Pattern is optional for RegexHighlight. The four Regex methods that follow need their second
// string, so this signature is the exception in the group.
constexpr std::uint32_t kMTypes2817[] = {kNone, kSelf, kString, kOptString, kOptString};
constexpr RsxString kMNames2817[] = {u"RegularExpression", u"Pattern", u"Properties"};
// RegexKeywords returns a string, as KeywordMatching does; the other Regex methods return nothing.
constexpr std::uint32_t kMTypes2818[] = {kString, kSelf, kString, kString, kOptString};
constexpr RsxString kMNames2818[] = {u"RegularExpression", u"KeywordPattern", u"Properties"};
constexpr std::uint32_t kMTypes2819[] = {kNone, kSelf, kString, kString, kOptString};
constexpr RsxString kMNames2819[] = {u"RegularExpression", u"URLPattern", u"Properties"};
constexpr std::uint32_t kMTypes2820[] = {kNone, kSelf, kString, kString, kOptString};
constexpr RsxString kMNames2820[] = {u"RegularExpression", u"PopupPattern", u"Properties"};
constexpr std::uint32_t kMTypes2821[] = {kNone, kSelf, kString, kString, kOptString};
constexpr RsxString kMNames2821[] = {u"RegularExpression", u"ReplacementPattern", u"Properties"};
// A required Mode integer and optional properties, with an integer result. VerifyGraphics and
// Fixup have the same signature, but the Fixup row uses MarkedMethod(2).
constexpr std::uint32_t kMTypes2822[] = {kInteger, kSelf, kInteger, kOptString};
constexpr RsxString kMNames2822[] = {u"Mode", u"Properties"};
constexpr std::uint32_t kMTypes2823[] = {kInteger, kSelf, kInteger, kOptString};
constexpr RsxString kMNames2823[] = {u"Mode", u"Properties"};
// One required string and three optional ones: the new language must be given, while its style
// name and both match values may be left out.
constexpr std::uint32_t kMTypes2824[] = {kNone, kSelf, kString, kOptString, kOptString, kOptString};
constexpr RsxString kMNames2824[] = {
    u"ISOLanguage", u"LanguageStyleName", u"MatchISOLanguage", u"MatchLanguageStyleName",
};
// The single use of kOptLong in this table. The buffer size comes first, but like the two strings
// after it, it may be left out.
constexpr std::uint32_t kMTypes2825[] = {kString, kSelf, kOptLong, kOptString, kOptString};
constexpr RsxString kMNames2825[] = {u"ApproximateBufferMaximum", u"ObjectToEncode", u"Encoding"};
constexpr std::uint32_t kMTypes2826[] = {kRefString, kSelf, kString, kOptString};
constexpr RsxString kMNames2826[] = {u"Pathname", u"Properties"};
constexpr std::uint32_t kMTypes2827[] = {kNone, kSelf, kOptString};
constexpr RsxString kMNames2827[] = {u"Properties"};
constexpr std::uint32_t kMTypes2828[] = {kInteger, kSelf, kInteger, kOptString};
constexpr RsxString kMNames2828[] = {u"Mode", u"Properties"};
// Handle is a kLong and is required. RenderWithForm at index 1 is a design title, so the content
// list masks it with P({1}).
constexpr std::uint32_t kMTypes2829[] = {kNone, kSelf, kLong, kOptString, kOptString};
constexpr RsxString kMNames2829[] = {u"Handle", u"RenderWithForm", u"Properties"};
// SaveOnFinish is a flag but is a required kInteger, so a caller can't fall back on a default for
// it.
constexpr std::uint32_t kMTypes2830[] = {kString, kSelf, kString, kInteger, kOptString};
constexpr RsxString kMNames2830[] = {u"Script", u"SaveOnFinish", u"Properties"};
// Both JSONDef and Properties are required here, whereas Properties is optional in most other
// signatures.
constexpr std::uint32_t kMTypes2831[] = {kString, kSelf, kString, kString, kOptString, kOptString};
constexpr RsxString kMNames2831[] = {
    u"JSONDef", u"Properties", u"Col1Properties", u"Col2Properties",
};
// The one method that takes a kItemObject; the RTItem property is declared with the same word. Its
// row uses MarkedMethod(2).
constexpr std::uint32_t kMTypes2832[] = {kChunkObject, kSelf, kItemObject, kString};
constexpr RsxString kMNames2832[] = {u"RTItem", u"Definition"};
// Returns an integer, unlike ReplaceText, and requires Properties. The optional filter is the last
// parameter.
constexpr std::uint32_t kMTypes2833[] = {kInteger, kSelf, kString, kString, kOptString};
constexpr RsxString kMNames2833[] = {u"JSONDef", u"Properties", u"Include_Filter"};
// Same shape as AppendText, and the mask is the same too: Text at index 0 is content and FontSpecs
// is not.
constexpr std::uint32_t kMTypes2834[] = {kNone, kSelf, kString, kOptString};
constexpr RsxString kMNames2834[] = {u"Text", u"FontSpecs"};
constexpr std::uint32_t kMTypes2835[] = {kNone, kSelf, kString, kOptString};
constexpr RsxString kMNames2835[] = {u"Text", u"FontSpecs"};
constexpr std::uint32_t kMTypes2836[] = {kNone, kSelf, kOptInteger};
constexpr RsxString kMNames2836[] = {u"StripStyles"};
// Event arrays have neither a result slot nor kSelf: slot 0 is already the first argument. Types
// and names share the same index, and Event(2) equals the full length of the array, without the
// two-slot offset that methods have. SourceString is plain and ReplacementString is a kRef word.
constexpr std::uint32_t kETypes2451[] = {kString, kRefString};
constexpr RsxString kENames2451[] = {u"SourceString", u"ReplacementString"};
constexpr std::uint32_t kETypes2452[] = {kString};
constexpr RsxString kENames2452[] = {u"Text"};
// The text comes as a plain string; the link type and the five link strings are kRef words, so
// these six are declared by reference. Seven slots give Event(7).
constexpr std::uint32_t kETypes2453[] = {
    kString, kRefInteger, kRefString, kRefString, kRefString, kRefString, kRefString,
};
// After LinkType the names follow the order of the AppendLink parameters from RepIdOrURL to
// ServerHint; there is no AnchorText here.
constexpr RsxString kENames2453[] = {
    u"Text", u"LinkType", u"RepIdOrURL", u"ViewUNID", u"NoteUNID", u"PopupText", u"ServerHint",
};
// Eleven slots give Event(11): the plain Action string, then ten by-reference strings.
constexpr std::uint32_t kETypes2454[] = {
    kString, kRefString, kRefString, kRefString, kRefString, kRefString, kRefString, kRefString,
    kRefString, kRefString, kRefString,
};
// Behind Action stand the ten AppendField parameters in the same order, with the first called Name
// and not Fieldname. Each index is one higher than in AppendField: Choices is 8 here and 7 there.
constexpr RsxString kENames2454[] = {
    u"Action", u"Name", u"FieldType", u"EditType", u"DefaultFormula", u"InputTranslation",
    u"InputValidation", u"FontSpecs", u"Choices", u"Description", u"Properties",
};
// The tag and attribute names are plain strings, while the code type, code, properties and the
// Continue integer are by reference.
constexpr std::uint32_t kETypes2455[] = {
    kString, kString, kRefString, kRefString, kRefString, kRefInteger,
};
constexpr RsxString kENames2455[] = {
    u"Tagname", u"AttrName", u"CodeType", u"Code", u"Properties", u"Continue",
};
// ExportType is plain, and Pathname and URL are by reference, so both are declared as arguments
// that can carry a value back.
constexpr std::uint32_t kETypes2456[] = {kString, kRefString, kRefString};
constexpr RsxString kENames2456[] = {u"ExportType", u"Pathname", u"URL"};

// Each row gives the published name, the member id, the value type and the access. The spelling in
// the string is data and often departs from the constant: EventRetshort1, Graphicratio, or
// LinkNoteUNID for kLinkNoteUniversalID. The names run alphabetically, ignoring case, up to
// UnzoomedDefinition and then stop doing so, so a binary search by name over these rows would
// fail. Row order follows publication, so new rows must not be sorted in.
constexpr RsxPropertyRecord kChunkProperties[] = {
    {{"ActionFormula"}, chunk_member::kActionFormula, kString, kReadWrite},
    {{"AnchorText"}, chunk_member::kAnchorText, kString, kReadWrite},
    {{"ButtonText"}, chunk_member::kButtonText, kString, kReadWrite},
    {{"ContainsSomething"}, chunk_member::kContainsSomething, kInteger, kReadOnly},
    {{"ContainsText"}, chunk_member::kContainsText, kInteger, kReadOnly},
    {{"Definition"}, chunk_member::kDefinition, kString, kReadOnly},
    {{"EventRetshort1"}, chunk_member::kEventRetShort1, kInteger, kReadWrite},
    {{"EventRetShort2"}, chunk_member::kEventRetShort2, kInteger, kReadWrite},
    {{"EventretString1"}, chunk_member::kEventRetString1, kString, kReadWrite},
    {{"EventretString2"}, chunk_member::kEventRetString2, kString, kReadWrite},
    {{"EventRetString3"}, chunk_member::kEventRetString3, kString, kReadWrite},
    {{"EventRetstring4"}, chunk_member::kEventRetString4, kString, kReadWrite},
    {{"EventRetString5"}, chunk_member::kEventRetString5, kString, kReadWrite},
    {{"EventretString6"}, chunk_member::kEventRetString6, kString, kReadWrite},
    {{"Exists"}, chunk_member::kExists, kInteger, kReadOnly},
    {{"FileName"}, chunk_member::kFileName, kString, kReadOnly},
    {{"FirstRecord"}, chunk_member::kFirstRecord, kLong, kReadOnly},
    {{"Font"}, chunk_member::kFont, kString, kReadWrite},
    {{"FontColor"}, chunk_member::kFontColor, kString, kReadWrite},
    {{"FontFace"}, chunk_member::kFontFace, kString, kReadWrite},
    {{"HotSpotBorder"}, chunk_member::kHotspotBorder, kInteger, kReadWrite},
    {{"LastRecord"}, chunk_member::kLastRecord, kLong, kReadOnly},
    {{"LinkAnchorText"}, chunk_member::kLinkAnchorText, kString, kReadWrite},
    {{"LinkHintServer"}, chunk_member::kLinkHintServer, kString, kReadWrite},
    {{"LinkNoteUNID"}, chunk_member::kLinkNoteUniversalID, kString, kReadWrite},
    {{"LinkPopupText"}, chunk_member::kLinkPopupText, kString, kReadWrite},
    {{"LinkReplicaID"}, chunk_member::kLinkReplicaID, kString, kReadWrite},
    {{"LinkURL"}, chunk_member::kLinkURL, kString, kReadWrite},
    {{"LinkViewUNID"}, chunk_member::kLinkViewUniversalID, kString, kReadWrite},
    {{"NamedType"}, chunk_member::kNamedType, kString, kReadOnly},
    {{"OLEFileName"}, chunk_member::kOLEFileName, kString, kReadOnly},
    {{"ParagraphStyle"}, chunk_member::kParagraphStyle, kString, kReadWrite},
    {{"PointSize"}, chunk_member::kPointSize, kInteger, kReadWrite},
    {{"PopUpText"}, chunk_member::kPopupText, kString, kReadWrite},
    {{"RecordType"}, chunk_member::kRecordType, kLong, kReadOnly},
    {{"SectionTitle"}, chunk_member::kSectionTitle, kString, kReadWrite},
    {{"Text"}, chunk_member::kText, kString, kReadWrite},
    {{"TextAttributes"}, chunk_member::kTextAttributes, kString, kReadWrite},
    {{"TextWildcards"}, chunk_member::kTextWildcards, kInteger, kReadWrite},
    {{"UnzoomedDefinition"}, chunk_member::kUnzoomedDefinition, kString, kReadOnly},
    {{"HideFormula"}, chunk_member::kHideFormula, kString, kReadWrite},
    {{"PABID"}, chunk_member::kPABID, kLong, kReadOnly},
    {{"StyleName"}, chunk_member::kStyleName, kString, kReadOnly},
    {{"GraphicHeight"}, chunk_member::kGraphicHeight, kSingle, kReadWrite},
    {{"GraphicWidth"}, chunk_member::kGraphicWidth, kSingle, kReadWrite},
    {{"TableFitToWindow"}, chunk_member::kTableFitToWindow, kInteger, kReadWrite},
    {{"TargetType"}, chunk_member::kTargetType, kString, kReadOnly},
    {{"CellIsMerged"}, chunk_member::kCellIsMerged, kInteger, kReadOnly},
    {{"TargetColumn"}, chunk_member::kTargetColumn, kInteger, kReadOnly},
    {{"TargetRow"}, chunk_member::kTargetRow, kInteger, kReadOnly},
    {{"MaxRightMargin"}, chunk_member::kMaxRightMargin, kSingle, kReadOnly},
    {{"MinLeftMargin"}, chunk_member::kMinLeftMargin, kSingle, kReadOnly},
    {{"CellColor"}, chunk_member::kCellColor, kString, kReadWrite},
    {{"ImageInPixels"}, chunk_member::kImageInPixels, kInteger, kReadWrite},
    {{"RowLabel"}, chunk_member::kRowLabel, kString, kReadWrite},
    {{"TargetFrame"}, chunk_member::kTargetFrame, kString, kReadWrite},
    {{"UnformattedText"}, chunk_member::kUnformattedText, kString, kReadWrite},
    {{"CaseSensitive"}, chunk_member::kCaseSensitive, kInteger, kReadWrite},
    {{"PassthruHTML"}, chunk_member::kPassthruHTML, kInteger, kReadWrite},
    {{"SearchWordBoundaries"}, chunk_member::kSearchWordBoundaries, kInteger, kReadWrite},
    {{"SimpleParagraphStyle"}, chunk_member::kSimpleParagraphStyle, kString, kReadWrite},
    {{"InsideHotspot"}, chunk_member::kInsideHotspot, kInteger, kReadOnly},
    {{"SetImpliedProperties"}, chunk_member::kSetImpliedProperties, kInteger, kReadWrite},
    {{"GraphicFormat"}, chunk_member::kGraphicFormat, kString, kReadOnly},
    {{"GraphicOffset"}, chunk_member::kGraphicOffset, kString, kReadOnly},
    {{"Graphicratio"}, chunk_member::kGraphicRatio, kSingle, kReadOnly},
    {{"GraphicUnit"}, chunk_member::kGraphicUnit, kString, kReadOnly},
    {{"OriginalFileName"}, chunk_member::kOriginalFileName, kString, kReadOnly},
    {{"AccentSensitive"}, chunk_member::kAccentSensitive, kInteger, kReadWrite},
    {{"TargetNth"}, chunk_member::kTargetNth, kLong, kReadOnly},
    {{"GraphicContentID"}, chunk_member::kGraphicContentID, kString, kReadOnly},
    {{"ClientJavaScript"}, chunk_member::kClientJavaScript, kString, kReadWrite},
    {{"WebJavaScript"}, chunk_member::kWebJavaScript, kString, kReadWrite},
    {{"FileCreated"}, chunk_member::kFileCreated, kVariant, kReadOnly},
    {{"FileModified"}, chunk_member::kFileModified, kVariant, kReadOnly},
    {{"FileSize"}, chunk_member::kFileSize, kLong, kReadOnly},
    {{"GraphicStorage"}, chunk_member::kGraphicStorage, kString, kReadWrite},
    {{"CompressedFileSize"}, chunk_member::kCompressedFileSize, kLong, kReadOnly},
    {{"RegularExpression"}, chunk_member::kRegularExpression, kInteger, kReadWrite},
    {{"ComplexText"}, chunk_member::kComplexText, kInteger, kReadOnly},
    {{"LanguageTag"}, chunk_member::kLanguageTag, kString, kReadWrite},
    {{"LanguageStyle"}, chunk_member::kLanguageStyle, kString, kReadWrite},
    {{"OnlyAttachments"}, chunk_member::kOnlyAttachments, kInteger, kReadOnly},
    {{"GraphicMD5"}, chunk_member::kGraphicMD5, kString, kReadOnly},
    {{"AttachmentMD5"}, chunk_member::kAttachmentMD5, kString, kReadOnly},
    {{"TextMD5"}, chunk_member::kTextMD5, kString, kReadOnly},
    {{"RichTextMD5"}, chunk_member::kRichTextMD5, kString, kReadOnly},
    {{"TextLen"}, chunk_member::kTextLen, kLong, kReadOnly},
    {{"RichTextLen"}, chunk_member::kRichTextLen, kLong, kReadOnly},
    {{"FileCompression"}, chunk_member::kFileCompression, kString, kReadOnly},
    {{"GraphicLen"}, chunk_member::kGraphicLen, kLong, kReadOnly},
    {{"Resourcename"}, chunk_member::kResourceName, kString, kReadOnly},
    {{"SubformName"}, chunk_member::kSubformName, kString, kReadOnly},
    {{"ParagraphType"}, chunk_member::kParagraphType, kString, kReadOnly},
    {{"ListType"}, chunk_member::kListType, kString, kReadOnly},
    {{"RTItem"}, chunk_member::kRTItem, kItemObject, kReadWrite},
};
// The ids are computed from the rows at compile time, so adding or moving a property means editing
// the rows alone.
constexpr auto kChunkPropertyIds = IdsOf(kChunkProperties);
// Each row joins a published name and an id to the type and name arrays with one suffix, and
// closes with a flag word that carries the parameter count. For methods the count is the length of
// the type array less two: AppendRow has 24 slots and says Method(22). Nothing here checks that
// the count, the arrays and the suffixes agree, so a wrong one compiles. The arrays have static
// storage, so references to them from these rows hold for the whole run of the program.
constexpr RsxMemberRecord kChunkMethods[] = {
    {{"New"}, chunk_member::kNew, kMTypes2350, nullptr, New(0)},
    {{"AppendAnchor"}, chunk_member::kAppendAnchor, kMTypes2351, kMNames2351, Method(1)},
    {{"AppendImportFile"}, chunk_member::kAppendImportFile, kMTypes2352, kMNames2352, Method(2)},
    {{"AppendLink"}, chunk_member::kAppendLink, kMTypes2353, kMNames2353, Method(7)},
    {{"AppendNewLines"}, chunk_member::kAppendNewLines, kMTypes2354, kMNames2354, Method(2)},
    {{"AppendRow"}, chunk_member::kAppendRow, kMTypes2355, kMNames2355, Method(22)},
    {{"AppendRTChunk"}, chunk_member::kAppendRTChunk, kMTypes2356, kMNames2356, Method(2)},
    {{"AppendRTItem"}, chunk_member::kAppendRTItem, kMTypes2357, kMNames2357, Method(4)},
    {{"AppendSubformBody"}, chunk_member::kAppendSubformBody, kMTypes2358, kMNames2358, Method(1)},
    {{"AppendTable"}, chunk_member::kAppendTable, kMTypes2359, kMNames2359, Method(23)},
    {{"AppendTabs"}, chunk_member::kAppendTabs, kMTypes2360, kMNames2360, Method(1)},
    {{"AppendText"}, chunk_member::kAppendText, kMTypes2361, kMNames2361, Method(2)},
    {{"ChangeDoclinks"}, chunk_member::kChangeDoclinks, kMTypes2362, kMNames2362, Method(12)},
    {{"ChangeFont"}, chunk_member::kChangeFont, kMTypes2363, kMNames2363, Method(3)},
    {{"ChangeParagraph"}, chunk_member::kChangeParagraph, kMTypes2364, kMNames2364, Method(3)},
    {{"DefineSubChunk"}, chunk_member::kDefineSubChunk, kMTypes2365, kMNames2365, Method(2)},
    {{"Remove"}, chunk_member::kRemove, kMTypes2366, nullptr, Method(0)},
    {{"ExportGraphic"}, chunk_member::kExportGraphic, kMTypes2367, kMNames2367, Method(2)},
    {{"FontInUse"}, chunk_member::kFontInUse, kMTypes2368, kMNames2368, Method(1)},
    {{"GetNextTarget"}, chunk_member::kGetNextTarget, kMTypes2369, nullptr, Method(0)},
    {{"GetPreviousTarget"}, chunk_member::kGetPreviousTarget, kMTypes2370, nullptr, Method(0)},
    {{"GetTextValue"}, chunk_member::kGetText, kMTypes2371, kMNames2371, Method(1)},
    {{"Highlight"}, chunk_member::kHighlight, kMTypes2372, kMNames2372, Method(1)},
    {{"HighlightText"}, chunk_member::kHighlightText, kMTypes2373, kMNames2373, Method(1)},
    {{"InsertAnchor"}, chunk_member::kInsertAnchor, kMTypes2374, kMNames2374, Method(1)},
    {{"InsertImportFile"}, chunk_member::kInsertImportFile, kMTypes2375, kMNames2375, Method(2)},
    {{"InsertLink"}, chunk_member::kInsertLink, kMTypes2376, kMNames2376, Method(7)},
    {{"InsertNewLines"}, chunk_member::kInsertNewLines, kMTypes2377, kMNames2377, Method(2)},
    {{"InsertRow"}, chunk_member::kInsertRow, kMTypes2378, kMNames2378, Method(22)},
    {{"InsertRTChunk"}, chunk_member::kInsertRTChunk, kMTypes2379, kMNames2379, Method(2)},
    {{"InsertRTItem"}, chunk_member::kInsertRTItem, kMTypes2380, kMNames2380, Method(4)},
    {{"InsertSubformBody"}, chunk_member::kInsertSubformBody, kMTypes2381, kMNames2381, Method(1)},
    {{"InsertTable"}, chunk_member::kInsertTable, kMTypes2382, kMNames2382, Method(23)},
    {{"InsertTabs"}, chunk_member::kInsertTabs, kMTypes2383, kMNames2383, Method(1)},
    {{"InsertText"}, chunk_member::kInsertText, kMTypes2384, kMNames2384, Method(2)},
    {{"LinkByData"}, chunk_member::kLinkByData, kMTypes2385, kMNames2385, Method(1)},
    {{"LinkMatching"}, chunk_member::kLinkMatching, kMTypes2386, kMNames2386, Method(6)},
    {{"MakeLink"}, chunk_member::kMakeLink, kMTypes2387, kMNames2387, Method(6)},
    {{"MakeLinkByData"}, chunk_member::kMakeLinkByData, kMTypes2388, kMNames2388, Method(1)},
    {{"RemoveHotspots"}, chunk_member::kRemoveHotspots, kMTypes2389, nullptr, Method(0)},
    {{"RemoveLinks"}, chunk_member::kRemoveLinks, kMTypes2390, kMNames2390, Method(1)},
    {{"RemoveSections"}, chunk_member::kRemoveSections, kMTypes2391, nullptr, Method(0)},
    {{"ReplaceText"}, chunk_member::kReplaceText, kMTypes2392, kMNames2392, Method(3)},
    {{"SetCellBorders"}, chunk_member::kSetCellBorders, kMTypes2393, kMNames2393, Method(4)},
    {{"SetCellColor"}, chunk_member::kSetCellColor, kMTypes2394, kMNames2394, Method(1)},
    {{"SetTextValue"}, chunk_member::kSetText, kMTypes2395, kMNames2395, Method(3)},
    {{"Sort"}, chunk_member::kSort, kMTypes2396, kMNames2396, Method(3)},
    {{"SortByRow"}, chunk_member::kSortByRow, kMTypes2397, kMNames2397, Method(5)},
    {{"UserActOnText"}, chunk_member::kUserActOnText, kMTypes2398, kMNames2398, Method(1)},
    {{"UserReplaceText"}, chunk_member::kUserReplaceText, kMTypes2399, kMNames2399, Method(2)},
    {{"ZoomIn"}, chunk_member::kZoomIn, kMTypes2400, kMNames2400, Method(1)},
    {{"ZoomOnProperty"}, chunk_member::kZoomOnProperty, kMTypes2401, kMNames2401, MarkedMethod(1)},
    {{"ZoomOut"}, chunk_member::kZoomOut, kMTypes2402, nullptr, Method(0)},
    {{"GetNextChunk"}, chunk_member::kGetNextChunk, kMTypes2403, kMNames2403, Method(1)},
    {{"MakeSection"}, chunk_member::kMakeSection, kMTypes2404, kMNames2404, Method(3)},
    {{"MergeCells"}, chunk_member::kMergeCells, kMTypes2405, kMNames2405, Method(4)},
    {{"SplitCells"}, chunk_member::kSplitCells, kMTypes2406, nullptr, Method(0)},
    {{"GetCellBorder"}, chunk_member::kGetCellBorder, kMTypes2407, kMNames2407, Method(1)},
    {{"AppendPageBreak"}, chunk_member::kAppendPageBreak, kMTypes2409, nullptr, Method(0)},
    {{"InsertPageBreak"}, chunk_member::kInsertPageBreak, kMTypes2410, nullptr, Method(0)},
    {{"AppendField"}, chunk_member::kAppendField, kMTypes2411, kMNames2411, Method(10)},
    {{"ChangeProperty"}, chunk_member::kChangeProperty, kMTypes2412, kMNames2412, Method(5)},
    {{"ChangeTable"}, chunk_member::kChangeTable, kMTypes2413, kMNames2413, Method(1)},
    {{"GetTableProperties"}, chunk_member::kGetTableProperties, kMTypes2414, kMNames2414, Method(1)},
    {{"InsertField"}, chunk_member::kInsertField, kMTypes2415, kMNames2415, Method(10)},
    {{"UserModifyField"}, chunk_member::kUserModifyField, kMTypes2416, kMNames2416, Method(1)},
    {{"AppendParagraph"}, chunk_member::kAppendParagraph, kMTypes2417, kMNames2417, Method(3)},
    {{"GetUnformattedText"}, chunk_member::kGetUnformattedText, kMTypes2418, kMNames2418, Method(1)},
    {{"GenerateXML"}, chunk_member::kGenerateXML, kMTypes2419, kMNames2419, Method(5)},
    {{"GenerateXXX"}, chunk_member::kGenerateXXX, kMTypes2420, nullptr, MarkedMethod(10)},
    {{"GetHTMLValue"}, chunk_member::kGetHTMLValue, kMTypes2421, kMNames2421, Method(2)},
    {{"SetHTMLValue"}, chunk_member::kSetHTMLValue, kMTypes2422, kMNames2422, Method(3)},
    {{"AppendHotspot"}, chunk_member::kAppendHotspot, kMTypes2423, kMNames2423, Method(4)},
    {{"AppendResource"}, chunk_member::kAppendResource, kMTypes2424, kMNames2424, Method(3)},
    {{"InsertHotspot"}, chunk_member::kInsertHotspot, kMTypes2425, kMNames2425, MarkedMethod(4)},
    {{"InsertResource"}, chunk_member::kInsertResource, kMTypes2426, kMNames2426, Method(3)},
    {{"FindTextChunk"}, chunk_member::kFindTextChunk, kMTypes2427, kMNames2427, Method(4)},
    {{"ChangeResource"}, chunk_member::kChangeResource, kMTypes2428, kMNames2428, Method(3)},
    {{"InsertParagraph"}, chunk_member::kInsertParagraph, kMTypes2429, kMNames2429, Method(3)},
    {{"RemoveFields"}, chunk_member::kRemoveFields, kMTypes2430, kMNames2430, Method(1)},
    {{"GenerateHTML"}, chunk_member::kGenerateHTML, kMTypes2431, kMNames2431, Method(5)},
    {{"GetLastTarget"}, chunk_member::kGetLastTarget, kMTypes2432, nullptr, Method(0)},
    {{"AppendXML"}, chunk_member::kAppendXML, kMTypes2433, kMNames2433, MarkedMethod(2)},
    {{"InsertXML"}, chunk_member::kInsertXML, kMTypes2434, kMNames2434, MarkedMethod(2)},
    {{"GetCount"}, chunk_member::kGetCount, kMTypes2435, kMNames2435, Method(1)},
    {{"GetTargetProperties"}, chunk_member::kGetTargetProperties, kMTypes2436, kMNames2436, Method(2)},
    {{"SetTargetProperties"}, chunk_member::kSetTargetProperties, kMTypes2437, kMNames2437, Method(2)},
    {{"AppendGraphic"}, chunk_member::kAppendGraphic, kMTypes2438, kMNames2438, Method(3)},
    {{"InsertGraphic"}, chunk_member::kInsertGraphic, kMTypes2439, kMNames2439, Method(3)},
    {{"AppendMimePart"}, chunk_member::kAppendMIMEPart, kMTypes2440, kMNames2440, Method(5)},
    {{"InsertMimePart"}, chunk_member::kInsertMIMEPart, kMTypes2441, kMNames2441, Method(5)},
    {{"AppendLayer"}, chunk_member::kAppendLayer, kMTypes2442, kMNames2442, Method(8)},
    {{"AppendViewAsTable"}, chunk_member::kAppendViewAsTable, kMTypes2443, kMNames2443, Method(25)},
    {{"FindNamedChunk"}, chunk_member::kFindNamedChunk, kMTypes2444, kMNames2444, Method(5)},
    {{"InsertLayer"}, chunk_member::kInsertLayer, kMTypes2445, kMNames2445, Method(8)},
    {{"InsertViewAsTable"}, chunk_member::kInsertViewAsTable, kMTypes2446, kMNames2446, Method(25)},
    {{"SetImageHotspot"}, chunk_member::kSetImageHotspot, kMTypes2447, kMNames2447, Method(4)},
    {{"AppendHTML"}, chunk_member::kAppendHTML, kMTypes2448, kMNames2448, Method(3)},
    {{"InsertHTML"}, chunk_member::kInsertHTML, kMTypes2449, kMNames2449, Method(3)},
    {{"AppendMatching"}, chunk_member::kAppendMatching, kMTypes2801, kMNames2801, Method(6)},
    {{"HighlightMatching"}, chunk_member::kHighlightMatching, kMTypes2802, kMNames2802, Method(6)},
    {{"InsertMatching"}, chunk_member::kInsertMatching, kMTypes2803, kMNames2803, Method(6)},
    {{"KeywordMatching"}, chunk_member::kKeywordMatching, kMTypes2804, kMNames2804, Method(6)},
    {{"PopupMatching"}, chunk_member::kPopupMatching, kMTypes2805, kMNames2805, Method(6)},
    {{"ReplaceMatching"}, chunk_member::kReplaceMatching, kMTypes2806, kMNames2806, Method(6)},
    {{"ConvertBitmaps"}, chunk_member::kConvertBitmaps, kMTypes2807, kMNames2807, Method(1)},
    {{"AppendFormBody"}, chunk_member::kAppendFormBody, kMTypes2808, kMNames2808, Method(1)},
    {{"AppendPageBody"}, chunk_member::kAppendPageBody, kMTypes2809, kMNames2809, Method(1)},
    {{"InsertFormBody"}, chunk_member::kInsertFormBody, kMTypes2810, kMNames2810, Method(1)},
    {{"InsertPageBody"}, chunk_member::kInsertPageBody, kMTypes2811, kMNames2811, Method(1)},
    {{"AppendFileAttachment"}, chunk_member::kAppendFileAttachment, kMTypes2812, kMNames2812, Method(3)},
    {{"InsertFileAttachment"}, chunk_member::kInsertFileAttachment, kMTypes2813, kMNames2813, Method(3)},
    {{"RefreshAttachmentIcon"}, chunk_member::kRefreshAttachmentIcon, kMTypes2814, kMNames2814, Method(1)},
    {{"RenameAttachment"}, chunk_member::kRenameAttachment, kMTypes2815, kMNames2815, Method(2)},
    {{"WikiMatching"}, chunk_member::kWikiMatching, kMTypes2816, kMNames2816, Method(6)},
    {{"RegexHighlight"}, chunk_member::kRegexHighlight, kMTypes2817, kMNames2817, Method(3)},
    {{"RegexKeywords"}, chunk_member::kRegexKeywords, kMTypes2818, kMNames2818, Method(3)},
    {{"RegexLink"}, chunk_member::kRegexLink, kMTypes2819, kMNames2819, Method(3)},
    {{"RegexPopup"}, chunk_member::kRegexPopup, kMTypes2820, kMNames2820, Method(3)},
    {{"RegexReplace"}, chunk_member::kRegexReplace, kMTypes2821, kMNames2821, Method(3)},
    {{"FixupGraphics"}, chunk_member::kFixupGraphics, kMTypes2822, kMNames2822, Method(2)},
    {{"VerifyGraphics"}, chunk_member::kVerifyGraphics, kMTypes2823, kMNames2823, Method(2)},
    {{"ChangeLanguage"}, chunk_member::kChangeLanguage, kMTypes2824, kMNames2824, Method(4)},
    {{"GetEncodedValue"}, chunk_member::kGetEncodedValue, kMTypes2825, kMNames2825, Method(3)},
    {{"ExtractOLEFile"}, chunk_member::kExtractOLEFile, kMTypes2826, kMNames2826, Method(2)},
    {{"ResetGraphicDims"}, chunk_member::kResetGraphicDimensions, kMTypes2827, kMNames2827, Method(1)},
    {{"Fixup"}, chunk_member::kFixup, kMTypes2828, kMNames2828, MarkedMethod(2)},
    {{"AppendRenderedNote"}, chunk_member::kAppendRenderedNote, kMTypes2829, kMNames2829, Method(3)},
    {{"JSONScript"}, chunk_member::kJSONScript, kMTypes2830, kMNames2830, Method(3)},
    {{"AppendFieldsWithJSON"}, chunk_member::kAppendFieldsWithJSON, kMTypes2831, kMNames2831, Method(4)},
    {{"DefineChunk"}, chunk_member::kDefineChunk, kMTypes2832, kMNames2832, MarkedMethod(2)},
    {{"ReplaceTextWithJSON"}, chunk_member::kReplaceTextWithJSON, kMTypes2833, kMNames2833, Method(3)},
    {{"AppendPassthruHTML"}, chunk_member::kAppendPassthruHTML, kMTypes2834, kMNames2834, Method(2)},
    {{"InsertPassthruHTML"}, chunk_member::kInsertPassthruHTML, kMTypes2835, kMNames2835, Method(2)},
    {{"RemoveNonText"}, chunk_member::kRemoveNonText, kMTypes2836, kMNames2836, Method(1)},
};
// Built from the method rows in the same way as the property ids. It has to stand after
// kChunkMethods, since a constexpr initializer can use only what is already defined.
constexpr auto kChunkMethodIds = IdsOf(kChunkMethods);
// Event rows have the same record type as methods, but the count given to Event is the full length
// of the type array: kETypes2454 has 11 entries and its row says Event(11).
constexpr RsxMemberRecord kChunkEvents[] = {
    {{"ActOnReplaceText"}, chunk_member::kActOnReplaceText, kETypes2451, kENames2451, Event(2)},
    {{"ActOnText"}, chunk_member::kActOnText, kETypes2452, kENames2452, Event(1)},
    {{"QueryLinkData"}, chunk_member::kQueryLinkData, kETypes2453, kENames2453, Event(7)},
    {{"ActOnField"}, chunk_member::kActOnField, kETypes2454, kENames2454, Event(11)},
    {{"ReplaceHTMLScripting"}, chunk_member::kReplaceHTMLScripting, kETypes2455, kENames2455, Event(6)},
    {{"QueryExportNames"}, chunk_member::kQueryExportNames, kETypes2456, kENames2456, Event(3)},
};
// The third id list, kept apart from those of properties and methods, as the class table takes one
// list for each kind of member.
constexpr auto kChunkEventIds = IdsOf(kChunkEvents);

// Builds a mask with one bit for each listed parameter index, counted from zero without the result
// and kSelf. P({0, 1, 4, 5, 6}) gives 1 + 2 + 16 + 32 + 64 = 115, or 0x73. The order of the list
// has no effect.
constexpr std::uint32_t P(std::initializer_list<int> params) {
  // Starting from zero means that an empty list yields an empty mask, with no parameter selected.
  std::uint32_t bits = 0;
  // Setting bits with OR makes a repeated index harmless, where adding would carry into the next
  // bit. An index must be from 0 to 31: shifting a 32-bit value further, or by a negative amount,
  // is undefined, and in the constexpr table below that stops the build.
  for (const int n : params) bits |= 1u << n;
  return bits;
}

// Builds the mask for a run of neighboring indexes, used for the column parameters. Range(2, 21)
// sets twenty bits and gives 0x3FFFFC; Range(3, 22) gives 0x7FFFF8.
constexpr std::uint32_t Range(int first, int last) {
  std::uint32_t bits = 0;
  // Both ends are included, so the last index is that of Col20 itself and not one past it. If
  // first is greater than last, the loop doesn't run and the mask is zero. The limit of 31 applies
  // here as well.
  for (int n = first; n <= last; ++n) bits |= 1u << n;
  return bits;
}

// The texts that become content: written into the item, or matched against
// its text; and design titles, compared with the titles the store keeps in
// the platform's set. Type words, definitions, options, fonts and file paths
// are not.
constexpr ContentParams kChunkContentParams[] = {
    {chunk_member::kAppendAnchor, P({0})},  // AnchorText
    // HyperlinkText, RepIdOrURL, PopupText, ServerHint, AnchorText
    {chunk_member::kAppendLink, P({0, 1, 4, 5, 6})},
    {chunk_member::kAppendRow, Range(2, 21)},    // Col1-Col20
    {chunk_member::kAppendSubformBody, P({0})},  // Name: a design title
    {chunk_member::kAppendTable, Range(3, 22)},  // Col1-Col20
    {chunk_member::kAppendText, P({0})},         // Text
    // The popup, hint and anchor texts and their matches.
    {chunk_member::kChangeDoclinks, P({3, 4, 8, 9, 10, 11})},
    {chunk_member::kHighlightText, P({0})},  // Text
    {chunk_member::kInsertAnchor, P({0})},
    {chunk_member::kInsertLink, P({0, 1, 4, 5, 6})},
    {chunk_member::kInsertRow, Range(2, 21)},
    {chunk_member::kInsertSubformBody, P({0})},
    {chunk_member::kInsertTable, Range(3, 22)},
    {chunk_member::kInsertText, P({0})},
    {chunk_member::kLinkByData, P({0})},            // WildcardString
    {chunk_member::kMakeLink, P({0, 3, 4, 5})},     // RepIdOrURL, PopupText, ServerHint, AnchorText
    {chunk_member::kMakeLinkByData, P({0})},        // WildcardString
    {chunk_member::kReplaceText, P({0, 1})},        // Target, ReplaceWith
    {chunk_member::kSetText, P({1})},               // SetTextValue: Text
    {chunk_member::kUserActOnText, P({0})},         // MatchString
    {chunk_member::kUserReplaceText, P({0})},       // Target
    {chunk_member::kMakeSection, P({0})},           // Title
    {chunk_member::kAppendField, P({3, 4, 5, 7})},  // DefaultFormula, InputTranslation, InputValidation, Choices
    {chunk_member::kInsertField, P({3, 4, 5, 7})},
    {chunk_member::kUserModifyField, P({0})},   // FieldSpec
    {chunk_member::kAppendParagraph, P({2})},   // HideFormula
    {chunk_member::kGenerateXML, P({2})},       // Properties
    {chunk_member::kAppendHotspot, P({1, 3})},  // Value, Title
    {chunk_member::kInsertHotspot, P({1, 3})},
    {chunk_member::kFindTextChunk, P({1})},            // Text
    {chunk_member::kInsertParagraph, P({2})},          // HideFormula
    {chunk_member::kRemoveFields, P({0})},             // FieldSpec
    {chunk_member::kGenerateHTML, P({2})},             // Properties
    {chunk_member::kSetTargetProperties, P({1})},      // Properties
    {chunk_member::kAppendLayer, P({7})},              // HideFormula
    {chunk_member::kAppendViewAsTable, Range(5, 24)},  // Col1-Col20
    {chunk_member::kFindNamedChunk, P({2})},           // MatchStr
    {chunk_member::kInsertLayer, P({7})},
    {chunk_member::kInsertViewAsTable, Range(5, 24)},
    {chunk_member::kSetImageHotspot, P({1, 3})},    // Value, Coordinates
    {chunk_member::kAppendFormBody, P({0})},      // Name: a design title
    {chunk_member::kAppendPageBody, P({0})},
    {chunk_member::kInsertFormBody, P({0})},
    {chunk_member::kInsertPageBody, P({0})},
    {chunk_member::kAppendFileAttachment, P({1})},  // DisplayFileName
    {chunk_member::kInsertFileAttachment, P({1})},
    {chunk_member::kAppendRenderedNote, P({1})},  // RenderWithForm: a design title
    {chunk_member::kAppendPassthruHTML, P({0})},  // Text
    {chunk_member::kInsertPassthruHTML, P({0})},
};

}  // namespace

// The initializers are positional: class number, then ids before rows for properties, methods and
// events, and the content masks last. Each id list must stand with the rows it was derived from.
// constinit makes the compiler reject any initialization at run time, so the table is ready before
// dynamic initializers in other source files run. It stands outside the unnamed namespace, unlike
// the arrays it refers to; a const at namespace scope is still local to its source file unless an
// earlier declaration makes it extern.
constinit const ClassMemberTable kChunkMembers = {
    class_number::kChunk,
    kChunkPropertyIds,
    kChunkProperties,
    kChunkMethodIds,
    kChunkMethods,
    kChunkEventIds,
    kChunkEvents,
    kChunkContentParams,
};

}  // namespace vorta
