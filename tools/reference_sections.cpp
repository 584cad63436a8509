// The parts of the member reference beyond the member lines: the language
// of chunk definitions, and the examples, each a script the host runs with
// what it prints (tools_reference_test runs every one).
#include "tools/reference_sections.h"

#include <array>

namespace vorta {
namespace {

// Holds two blocks of Markdown as raw string constants and hands each out through an accessor that
// returns a view of it. Nothing is built, parsed or run here: the scripts are plain text until a
// caller extracts them, so a mistake in one compiles without complaint. The constants have
// internal linkage, which leaves the two accessors as the way in for other code. They share no
// mutable state and can be called in any order, any number of times.
constexpr char kChunkDefinitions[] = R"X(
## Chunk definitions

A chunk definition names the part of a body a chunk stands for: `DefineChunk` and
`DefineSubChunk` take one, and so do the SubDef arguments of `SetText`, `GetText` and
`GetCount`. It is one or more clauses separated by `;`, each naming an element inside the
one before: `Table 1; Row 2; Column 3` is the third cell of the second row of the first
table. Words are compared without regard to case, each by its beginning (`Tables 2` is
`Table 2`).

A clause holds, in this order:

1. A relation, which may be left out: `Inside` (the element's content without its frame),
   `Outside` (what lies around such elements), `Before` (from the start of the body up to
   the element), `After` (from just after it to the end), `Starts With` (from the element to
   the end), `Ends With` (from the start through the element), `Contains` (the element
   itself, as with no relation).
2. The kind of element: `Everything` (the whole body; it takes nothing after it), `Table`,
   `Row` and `Column` (only after a Table, Row or Column clause), `Text` (a run of text in
   one font; an empty run counts too, and a body the library made begins with one, so its
   `Text 1` holds nothing), `NonBlankText` (a run that holds text), `Paragraph` (from a
   paragraph's start to the next one, or to the end of the cell or section it lies in; a
   section's bar, its content and the paragraph after it are paragraphs of their own),
   `TextParagraph`, `BulletList`, `NumberList`, `Section`,
   `Graphic`, `Hotspot`, `Button`, `ActionHotspot`, `Popup`, `Doclink`, `Hyperlink`,
   `URLLink`, `Anchor`, `Field`, `File`, `OleObject`, `Layer`, `Layout`, `ImageMap`,
   `GraphicHotspot`, `HorizontalRule`, `PageBreak`, `PassthruHTML`, `HTML`, `XHTML`,
   `XML`, `Subform`, `ComputedText`, `Event`, `Record`, `RawText`, `StylizedText`,
   `TaggedText`, `DelimitedHTML` and `RTField`. An element inside a link or a section is
   inside it: a text inserted before a link's text goes into the link.
3. A text test, which may be left out: a quoted text (`'...'`, `"..."` or `|...|`) alone
   names an element whose whole text is that text, case ignored: `Text 'beta'` is a run
   that holds "beta" and nothing else, not a word inside a longer run. `Starts`, `Ends`
   and `Substr` before the quote test the beginning, the end or any part of the text
   (`Text Substr 'beta'` is the whole run that holds "beta"); `ID` and `Name` test the
   element's id or name; `Font` and `NotFont` test a run's font specification.
4. Which of the elements that pass: a number (1 when left out), a range `2-5`, a list
   `1,3,5`, or `*` for every one.

A clause needs a blank after its kind word (`Table 1`, or `Table ` for the first table);
`Table` alone is refused. A definition that finds nothing gives a chunk whose `Exists` is
False, and a method or property write that would change it fails naming the definition.

### Example: definitions of one body

```json
{"steps": [
  {"document": {"db": "chunks.rzd", "create": true, "items": {"Subject": "Definitions"}}, "as": "doc"},
  {"create": "KeldoRTItem", "as": "item"},
  {"call": "item.ConnectBackend", "args": ["$doc", "Body", true]},
  {"call": "item.DefineChunk", "args": ["Everything"], "as": "all"},
  {"call": "all.AppendText", "args": ["Grüße aus Köln.", "Bold 12pt"]},
  {"call": "all.AppendText", "args": [" Москва, 北京 😀", "Plain 10pt"]},
  {"call": "all.AppendTable", "args": [2, 3, "", "α", "β", "γ"]},
  {"comment": "A run is found by the whole of its text, or by a part of it with Substr."},
  {"call": "item.DefineChunk", "args": ["Text '北京'"], "as": "word"},
  {"get": "word.Exists"},
  {"call": "item.DefineChunk", "args": ["Text Substr '北京'"], "as": "run"},
  {"get": "run.Text"},
  {"call": "item.DefineChunk", "args": ["Text Font 'Bold'"], "as": "bold"},
  {"get": "bold.Text"},
  {"comment": "Each clause narrows the one before; a cell's Text is the cell's text."},
  {"call": "item.DefineChunk", "args": ["Table 1; Row 2; Column 3"], "as": "cell"},
  {"set": "cell.Text", "value": "Ω"},
  {"call": "item.DefineChunk", "args": ["Table 1"], "as": "table"},
  {"call": "table.GetCount", "args": ["Row"], "as": "rows"},
  {"call": "table.GetText", "args": ["Row 2; Column 3"], "as": "changed"},
  {"print": ["Rows:", "$rows", "Row 2, column 3:", "$changed"]},
  {"comment": "A definition that finds nothing answers Exists False; a change through it fails."},
  {"call": "item.DefineChunk", "args": ["Table 2"], "as": "missing"},
  {"get": "missing.Exists"},
  {"call": "missing.AppendRow", "error": 20020},
  {"call": "item.GetAsText", "args": [""], "as": "text"},
  {"print": ["Body:", "$text"]}
]}
```

It prints:

```text
word.Exists = False
run.Text =  Москва, 北京 😀
bold.Text = Grüße aus Köln.
Rows: 2 Row 2, column 3: Ω
missing.Exists = False
expected error 20020: VORTA: Method invalid with target type: 'Table 2': the chunk's definition names no target in the body
Body: Grüße aus Köln. Москва, 北京 😀αβγαβΩ
```

### Example: runs, paragraphs, a section and a link

```json
{"steps": [
  {"document": {"db": "runs.rzd", "create": true, "items": {"Subject": "Absätze"}}, "as": "doc"},
  {"create": "KeldoRTItem", "as": "item"},
  {"call": "item.ConnectBackend", "args": ["$doc", "Body", true]},
  {"call": "item.DefineChunk", "args": ["Everything"], "as": "all"},
  {"call": "all.AppendText", "args": ["Москва"]},
  {"call": "all.AppendText", "args": ["北京", "Bold"]},
  {"call": "all.AppendParagraph", "args": [""]},
  {"call": "all.AppendText", "args": ["القاهرة 😀", "Plain"]},
  {"comment": "Text counts the empty run a new body begins with; NonBlankText the runs that hold text."},
  {"call": "all.GetText", "args": ["Text 1"], "as": "empty"},
  {"call": "all.GetText", "args": ["NonBlankText 1"], "as": "first"},
  {"print": ["Text 1: [", "$empty", "] NonBlankText 1:", "$first"]},
  {"comment": "A paragraph's Text is its first run; UnformattedText joins its runs."},
  {"call": "item.DefineChunk", "args": ["Paragraph 1"], "as": "para"},
  {"get": "para.Text"},
  {"get": "para.UnformattedText"},
  {"comment": "The item's text joins its paragraphs as they are, unless SpaceForParagraphs=Yes."},
  {"call": "item.GetAsText", "args": [""], "as": "joined"},
  {"call": "item.GetAsText", "args": ["SpaceForParagraphs='Yes'"], "as": "spaced"},
  {"print": ["Joined:", "$joined", "spaced:", "$spaced"]},
  {"comment": "A section's bar, its content and the paragraph after it are paragraphs of their own."},
  {"call": "para.MakeSection", "args": ["Πρώτο"]},
  {"call": "all.GetCount", "args": ["Paragraph"], "as": "paragraphs"},
  {"call": "all.GetUnformattedText", "args": ["Paragraph 2"], "as": "inside"},
  {"call": "all.GetUnformattedText", "args": ["Paragraph 4"], "as": "after"},
  {"print": ["Paragraphs:", "$paragraphs", "inside:", "$inside", "after:", "$after"]},
  {"comment": "Before a link's text, a text goes into the link; before the link itself, in front of it."},
  {"call": "all.AppendLink", "args": ["Λίνκ", "https://example.org/"]},
  {"call": "item.DefineChunk", "args": ["Text 'Λίνκ'"], "as": "hot"},
  {"call": "hot.InsertText", "args": ["→"]},
  {"call": "item.DefineChunk", "args": ["URLLink 1"], "as": "link"},
  {"call": "link.InsertText", "args": ["Link: "]},
  {"get": "link.UnformattedText"},
  {"call": "item.GetAsText", "args": [""], "as": "body"},
  {"print": ["Body:", "$body"]},
  {"comment": "An item list takes the same definitions."},
  {"call": "item.Save"},
  {"save": "doc"},
  {"create": "KeldoCollection", "as": "docs"},
  {"call": "docs.AddByFormula", "args": ["", "runs.rzd", "SELECT @All"]},
  {"call": "docs.GenerateCSV", "args": ["Subject, Body[Text 1$Text]=Empty, Body[NonBlankText 1$Text]=First"], "as": "csv"},
  {"print": ["CSV:", "$csv"]}
]}
```

It prints:

```text
Text 1: [  ] NonBlankText 1: Москва
para.Text = Москва
para.UnformattedText = Москва北京
Joined: Москва北京القاهرة 😀 spaced: Москва北京 القاهرة 😀
Paragraphs: 4 inside: Москва北京 after: القاهرة 😀
link.UnformattedText = →Λίνκ
Body: Москва北京القاهرة 😀Link: →Λίνκ
CSV: Absätze,,Москва

```
)X";

// Script and expected output must change together. In the first example "viel" is passed over, so
// 3 and 4.5 give count 2, sum 7.5 and average 3.75. Of the two added records one already has the
// form Note, so Memo goes to the other alone and the selection finds 1. In the second, Price > 4
// drops Äpfel at 3 and keeps 5 and 12, which with the heading row makes 3 rows. Birnen comes
// before Feigen although it was saved later, because the view is keyed by Name. The \" pairs reach
// the JSON unchanged, since a raw literal processes no escapes.
constexpr char kExamples[] = R"X(
## Examples

### Example: JSON records and a calculation over them

```json
{"steps": [
  {"document": {"db": "orders.rzd", "create": true, "items": {"Subject": "Αρχή"}}, "as": "first"},
  {"save": "first"},
  {"create": "KeldoSession", "as": "session"},
  {"comment": "The four results go into variables the call makes; SkipInvalid=Yes passes over the text."},
  {"call": "session.CalculateFromJSON", "args": ["Inline", "[{\"Amount\": 3}, {\"Amount\": 4.5}, {\"Amount\": \"viel\"}]", "Amount", "$sum", "$average", "$maximum", "$minimum", "SkipInvalid=Yes"], "as": "counted"},
  {"print": ["Counted:", "$counted", "sum:", "$sum", "average:", "$average", "maximum:", "$maximum", "minimum:", "$minimum"]},
  {"comment": "Each record becomes a new document; Form= names the form of those without one."},
  {"call": "session.AddDocsWithJSON", "args": ["", "orders.rzd", "Inline", "[{\"Subject\": \"Ελλάδα\"}, {\"Subject\": \"Москва 😀\", \"Form\": \"Note\"}]", "Form='Memo'"], "as": "added"},
  {"create": "KeldoCollection", "as": "memos"},
  {"call": "memos.AddByFormula", "args": ["", "orders.rzd", "SELECT Form = \"Memo\""], "as": "found"},
  {"print": ["Added:", "$added", "memos:", "$found"]},
  {"comment": "A save's \"unid\" gives the document's universal id, as GetDocByUNID takes it."}
]}
```

It prints:

```text
Counted: 2 sum: 7.5 average: 3.75 maximum: 4.5 minimum: 3
Added: 2 memos: 1
```

### Example: a view as a table of a body

```json
{"steps": [
  {"document": {"db": "fruit.rzd", "create": true, "items": {"Form": "Fruit", "Name": "Äpfel", "Price": 3}}, "as": "a"},
  {"save": "a"},
  {"document": {"db": "fruit.rzd", "create": true, "items": {"Form": "Fruit", "Name": "Feigen 无花果", "Price": 12}}, "as": "b"},
  {"save": "b"},
  {"document": {"db": "fruit.rzd", "create": true, "items": {"Form": "Fruit", "Name": "Birnen", "Price": 5}}, "as": "c"},
  {"save": "c"},
  {"create": "KeldoSession", "as": "session"},
  {"call": "session.AddViewWithJSON", "args": ["", "fruit.rzd", "Prices", "Inline", "{\"Name\": \"\", \"Price\": 0}", "Key=Name Form='Fruit'"]},
  {"document": {"db": "fruit.rzd", "create": true, "items": {"Subject": "Preisliste"}}, "as": "doc"},
  {"create": "KeldoRTItem", "as": "item"},
  {"call": "item.ConnectBackend", "args": ["$doc", "Body", true]},
  {"call": "item.DefineChunk", "args": ["Everything"], "as": "all"},
  {"comment": "The heading row, then the view's documents the selection picks, in the view's order."},
  {"call": "all.AppendViewAsTable", "args": ["", "", "Prices", "SELECT Price > 4", "", 2, 1]},
  {"call": "item.DefineChunk", "args": ["Table 1"], "as": "table"},
  {"call": "table.GetCount", "args": ["Row"], "as": "rows"},
  {"call": "item.GetAsText", "args": ["SpaceForParagraphs='Yes'"], "as": "text"},
  {"print": ["Rows:", "$rows"]},
  {"print": ["Text:", "$text"]}
]}
```

It prints:

```text
Rows: 3
Text:   Name Price Birnen 5 Feigen 无花果 12
```
)X";

}  // namespace

// The array converts to a view through its character pointer, so the length is counted up to the
// first null character: the closing null is left out, and a null inside the text would cut the
// section short there. The array has static storage duration, so a caller may keep the view for
// the whole run without copying it. In the second script, the blanks in "[  ]" come from printing
// an empty value between two separators, and the empty line after the CSV row belongs to the
// expected block, so trimming whitespace in the literal would alter it.
std::string_view ChunkDefinitionSection() { return kChunkDefinitions; }

// The same conversion and lifetime hold as for the accessor above. Both texts open with a line
// break, because the literal starts right after its parenthesis, and both end with one after the
// last closing fence. Written one after the other, they therefore have an empty line between the
// final fence of the first and the "## Examples" heading, with no separator added by the caller.
// Code that expects the heading at the very first character has to skip that line break. Non-ASCII
// words stand in ordinary char literals, so their bytes depend on the source and execution
// character sets the build uses.
std::string_view ExampleSection() { return kExamples; }

}  // namespace vorta
