// Members whose lines in docs/reference.md a user reads to learn where the
// result goes: run as the line says, through the host, each does what its
// line says, and the line says it.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "tests/support/run_command.h"
#include "tests/tools/host_fixture.h"
#include "tools/reference.h"

namespace vorta {
namespace {

namespace fs = std::filesystem;

// Each printed line "JSON <text>" read with Python's json: its universal id
// and its members that are no metadata, "name=value" joined by "|".
constexpr char kJsonLines[] = R"(import sys, json
for line in open(sys.argv[1], encoding='utf-8'):
    if line.startswith('JSON '):
        r = json.loads(line[5:])
        print(r['@unid'], '|'.join('%s=%s' % (k, v) for k, v in r.items() if not k.startswith('@')))
)";

using MemberLinesTest = HostRunTest;

// One table drives the whole test. A case passes when the reference line of its member holds the
// quoted words and a run of its steps prints and writes what the case lists. Each case starts from
// an empty data directory, so its expected counts and ids hold whatever ran before it, and cases
// can be added or moved without changing the others.
TEST_F(MemberLinesTest, EachMemberDoesWhatItsLineSays) {
  // This is the common start of every script. It leaves the names d1, d2, u1, u2 and c for the
  // steps of a case to use. Both documents are saved before the formula runs, so c can hold them
  // both. The two print steps put the universal ids on lines of their own, "U1 " and "U2 ", from
  // which the test reads them back. The text ends in a comma, so the steps of a case must begin
  // with another step and can't be empty.
  const std::string documents = R"(
    {"document": {"db": "lines.rzd", "create": true, "items": {"Subject": "Ελλάδα", "Amount": 3}}, "as": "d1"},
    {"save": "d1", "unid": "u1"},
    {"document": {"db": "lines.rzd", "create": true, "items": {"Subject": "Москва 😀", "Amount": 4}}, "as": "d2"},
    {"save": "d2", "unid": "u2"},
    {"print": ["U1", "$u1"]}, {"print": ["U2", "$u2"]},
    {"create": "KeldoCollection", "as": "c"},
    {"call": "c.AddByFormula", "args": ["", "lines.rzd", "SELECT @All"]},)";
  // The cases fill this struct by position, so a new field belongs at the end or has to be added
  // to every case. An empty json, written or notWritten means that there is nothing of that kind
  // to check.
  struct Case {
    // Together with member this is the key for looking up the reference line, and it names the
    // case in a failure, as in "KeldoCollection.AddDoc".
    const char* cls;
    const char* member;
    // These words are searched for literally, so rewording the line in the reference makes the
    // case fail until the words here agree with it again. Quote the part that the steps put to the
    // test.
    const char* said;         // words of the member's line
    // These are JSON steps separated by commas, with no comma after the last, since the closing
    // bracket follows directly. A get without "as" prints its value, as in "item.IsConnected =
    // True", while one with "as" keeps it for a later print. A step with "error" has to fail with
    // that number; the run then goes on, still ends with 0, and prints a line that starts with
    // "expected error".
    std::string steps;        // after `documents`
    // Each entry is a piece of the output, not necessarily a whole line; a "\n" at its end pins
    // down where the line stops. Finding it a second time is a failure too, which is how the
    // ConvertToHTML case shows that its second call replaced the page: a field holding two pages
    // would print "<!DOCTYPE" twice. Values are printed with one space between them, so an empty
    // one between brackets gives "[  ]" with two spaces.
    std::vector<std::string> once;  // each printed exactly once
    // This is the complete output of the Python reader, one line for each printed JSON record in
    // the order of printing. The members stand in the order the record gives them, so "U2
    // Amount=4|Subject=..." also expects Amount before Subject, although the script sets Subject
    // first.
    std::string json;         // the JSON lines read back, "U1"/"U2" for the ids
    // The paths are relative to the data directory and may contain U1 or U2 where a file name
    // carries a universal id. In the ExportToHTML case the first document has the page
    // index_U1.html and there is no index.html, but with IncludeTOC='Yes' index.html is written.
    std::vector<std::string> written, notWritten;  // files of the data directory
  };
  // Some expected values need tracing. In AddDoc the count is 2, u1 and d2 having each been added
  // once and refused once. In AddByView the key ελλάδα finds both Ελλάδα and ΕΛΛΆΔΑ, giving 2, and
  // ΕΛΛΆΣ finds Ελλάς, so the final form of sigma must match the capital too. In NoteID "12 c" is
  // one number in decimal and in hexadecimal. In Modified the flag turns True with the append,
  // stays so through the save and the second connect, and turns False only when it is set.
  const Case cases[] = {
      {"KeldoRTItem", "ConvertToHTML", "into the field Fieldname",
       R"({"create": "KeldoRTItem", "as": "item"},
          {"call": "item.ConnectBackend", "args": ["$d1", "Body", true]},
          {"call": "item.DefineChunk", "args": ["Everything"], "as": "all"},
          {"call": "all.AppendText", "args": ["Москва 北京 القاهرة 😀"]},
          {"call": "item.ConvertToHTML", "args": ["Html", "HTML", ""]},
          {"call": "item.ConvertToHTML", "args": ["Html", "HTML", ""]},
          {"get": "item.IsConnected"}, {"get": "item.RTFields"},
          {"call": "item.GetAsText", "args": [""], "as": "body"}, {"print": ["Body:", "$body"]},
          {"create": "KeldoRTItem", "as": "html"},
          {"call": "html.ConnectBackend", "args": ["$d1", "Html", false]},
          {"call": "html.GetAsText", "args": [""], "as": "page"}, {"print": ["Html:", "$page"]})",
       // Replaced, not added to: one page in the field.
       {"item.IsConnected = True\n", "item.RTFields = Body,Html\n", "Body: Москва 北京 القاهرة 😀\n", "<!DOCTYPE",
        "&#1052;&#1086;&#1089;&#1082;&#1074;&#1072;"},
       "",
       {},
       {}},
      {"KeldoRTItem", "Modified", "neither a save nor a new connect clears it",
       R"({"create": "KeldoRTItem", "as": "item"},
          {"call": "item.ConnectBackend", "args": ["$d1", "Body", true]},
          {"get": "item.Modified", "as": "connected"},
          {"call": "item.DefineChunk", "args": ["Everything"], "as": "all"},
          {"call": "all.AppendText", "args": ["Москва 北京 😀"]},
          {"get": "item.Modified", "as": "changed"},
          {"call": "item.Save"}, {"get": "item.Modified", "as": "saved"},
          {"call": "item.ConnectBackend", "args": ["$d1", "Body", true]}, {"get": "item.Modified", "as": "again"},
          {"set": "item.Modified", "value": false}, {"get": "item.Modified", "as": "cleared"},
          {"print": ["Modified:", "$connected", "$changed", "$saved", "$again", "$cleared"]})",
       {"Modified: False True True True False\n"},
       "",
       {},
       {}},
      {"KeldoCollection", "GetNextDoc", "\"\" after the last one",
       R"({"call": "c.GetFirstDoc", "args": ["Subject", ""], "as": "first"}, {"print": ["JSON", "$first"]},
          {"call": "c.GetNextDoc", "args": ["$u1", "", ""], "as": "next"}, {"print": ["JSON", "$next"]},
          {"call": "c.GetNextDoc", "args": ["$u2", "", ""], "as": "last"}, {"print": ["After the last: [", "$last", "]"]},
          {"call": "c.GetDocByUNID", "args": ["$u2", "Amount", ""], "as": "one"}, {"print": ["JSON", "$one"]},
          {"call": "c.GetDocByUNID", "args": ["0123456789ABCDEF0123456789ABCDEF", "", ""], "as": "none"},
          {"print": ["Not held: [", "$none", "]"]})",
       {"After the last: [  ]\n", "Not held: [  ]\n"},
       "U1 Subject=Ελλάδα\nU2 Amount=4|Subject=Москва 😀\nU2 Amount=4\n",
       {},
       {}},
      {"KeldoRTChunk", "FindTextChunk", "without a rule no text is tested",
       R"({"create": "KeldoRTItem", "as": "item"},
          {"call": "item.ConnectBackend", "args": ["$d1", "Body", true]},
          {"call": "item.DefineChunk", "args": ["Everything"], "as": "all"},
          {"call": "all.AppendText", "args": ["Москва beta"]},
          {"call": "all.AppendText", "args": ["北京 😀", "Bold"]},
          {"call": "all.FindTextChunk", "args": [true, "北京", "Substr"], "as": "part"},
          {"call": "all.FindTextChunk", "args": [true, "北京 😀", "Exact"], "as": "whole"},
          {"call": "all.FindTextChunk", "args": [true, "", "", "Bold"], "as": "bold"},
          {"call": "all.FindTextChunk", "args": [true, "北京"], "as": "any"},
          {"call": "all.FindTextChunk", "args": [true, "nirgends", "Substr"], "as": "none"},
          {"get": "part.Text", "as": "text"}, {"get": "part.Definition", "as": "a"}, {"get": "whole.Definition", "as": "b"},
          {"get": "bold.Definition", "as": "c"}, {"get": "any.Definition", "as": "d"},
          {"print": ["Found:", "$text", "|", "$a", "|", "$b", "|", "$c", "|", "$d", "|", "$none"]})",
       // The new field's first run is the empty one it was made with.
       {"Found: 北京 😀 | Text 3 | Text 3 | Text 3 | Text 1 | Nothing\n"},
       "",
       {},
       {}},
      {"KeldoCollection", "ExportToHTML", "with IncludeTOC=Yes",
       R"({"call": "c.ExportToHTML", "args": ["Seiten/index.html", "HTML", "RenderWithForm='No'"], "as": "pages"},
          {"call": "c.ExportToHTML", "args": ["Inhalt/index.html", "HTML", "IncludeTOC='Yes' RenderWithForm='No'"], "as": "toc"},
          {"print": ["Exported:", "$pages", "$toc"]})",
       {"Exported: True True\n"},
       "",
       {"Seiten/index_U1.html", "Seiten/index_U2.html", "Inhalt/index.html", "Inhalt/index_U2.html"},
       {"Seiten/index.html"}},
      {"KeldoRTItem", "Export", "a type no filter writes is an error naming the file",
       R"({"create": "KeldoRTItem", "as": "item"},
          {"call": "item.ConnectBackend", "args": ["$d1", "Body", true]},
          {"call": "item.SetAsText", "args": ["Москва 北京 😀"]},
          {"call": "item.Export", "args": ["Ausgabe.xyz"], "error": 20017},
          {"call": "item.Export", "args": ["Ausgabe.cd"]})",
       {"expected error 20017: VORTA: Argument invalid in method: 'Ausgabe.xyz': no export filter writes this file "
        "type"},
       "",
       {"Ausgabe.cd"},
       {"Ausgabe.xyz"}},
      {"KeldoRTItem", "ConvertFromHTML", "the HTML that the field Fieldname of the same document holds",
       R"({"create": "KeldoRTItem", "as": "source"},
          {"call": "source.ConnectBackend", "args": ["$d1", "Quelle", true]},
          {"call": "source.SetAsText", "args": ["<p>Москва <b>北京</b> القاهرة 😀</p>"]},
          {"call": "source.Save"},
          {"create": "KeldoRTItem", "as": "item"},
          {"call": "item.ConnectBackend", "args": ["$d1", "Body", true]},
          {"call": "item.ConvertFromHTML", "args": ["Quelle", ""]},
          {"call": "item.GetAsText", "args": [""], "as": "rich"}, {"print": ["From rich text: [", "$rich", "]"]},
          {"call": "item.ConvertFromHTML", "args": ["Subject", ""]},
          {"call": "item.GetAsText", "args": [""], "as": "plain"}, {"print": ["From a text item: [", "$plain", "]"]},
          {"call": "item.ConvertFromHTML", "args": ["Fehlt", ""], "error": 20014})",
       // Read in another set than the field's, every letter beyond ASCII came out garbled.
       {"From rich text: [ Москва 北京 القاهرة 😀 ]\n", "From a text item: [ Ελλάδα ]\n",
        "'Fehlt': the document has no field of that name to read the HTML from\n"},
       "",
       {},
       {}},
      {"KeldoRTItem", "DefineProperty", "or a definition that does not parse, is an error",
       R"({"create": "KeldoRTItem", "as": "item"},
          {"call": "item.ConnectBackend", "args": ["$d1", "Body", true]},
          {"call": "item.DefineProperty", "args": ["Erste", "Text 1"]},
          {"call": "item.DefineProperty", "args": ["Falsch", "Blah blah"], "error": 20017},
          {"call": "item.DefineChunk", "args": ["Blah 3"], "as": "none"}, {"print": ["Unparsed:", "$none"]})",
       {"expected error 20017: VORTA: Argument invalid in method: 'Blah blah': the definition does not parse\n",
        "Unparsed: Nothing\n"},
       "",
       {},
       {}},
      {"KeldoSession", "CreateForm", "Creates a form design document in a database",
       R"({"document": {"db": "lines.rzd", "create": true, "items": {"Form": "Записка", "Subject": "Привет 北京 😀"}},
           "as": "memo"},
          {"save": "memo"},
          {"create": "KeldoSession", "as": "s"},
          {"call": "s.CreateForm", "args": ["", "lines.rzd", "Записка"]},
          {"create": "KeldoRTItem", "as": "form"},
          {"call": "form.ConnectFormBody", "args": ["", "lines.rzd", "Записка"]},
          {"call": "form.DefineChunk", "args": ["Everything"], "as": "design"},
          {"call": "design.AppendText", "args": ["Θέμα: "]},
          {"call": "design.AppendField", "args": ["Subject", "Text", "Editable"]},
          {"call": "form.Save"},
          {"create": "KeldoRTItem", "as": "r"},
          {"call": "r.ConnectBackend", "args": ["$memo", "Rendered", true]},
          {"call": "r.RenderNoteBackend", "args": ["$memo", "", ""]},
          {"call": "r.GetAsText", "args": [""], "as": "byItem"},
          {"call": "r.RenderNoteBackend", "args": ["$memo", "Записка", ""]},
          {"call": "r.GetAsText", "args": [""], "as": "byName"},
          {"create": "KeldoRTItem", "as": "item"},
          {"call": "item.ConnectBackend", "args": ["$d1", "Body", true]},
          {"call": "item.DefineChunk", "args": ["Everything"], "as": "all"},
          {"call": "all.AppendFormBody", "args": ["Записка"]},
          {"call": "all.AppendFormBody", "args": ["Нет такой"], "error": 20017},
          {"call": "item.GetAsText", "args": [""], "as": "body"},
          {"create": "KeldoRTItem", "as": "other"},
          {"call": "other.ConnectBackend", "args": ["$d2", "Body", true]},
          {"call": "other.DefineChunk", "args": ["Everything"], "as": "rest"},
          {"call": "rest.AppendRenderedNote", "args": ["$memo"]},
          {"print": ["Rendered:", "$byItem", "|", "$byName", "|", "$body"]})",
       // The title was kept as the script wrote it and the document's Form item in the platform's set:
       // neither the rendering nor the form's own name found the form.
       {"Rendered: Θέμα: Привет 北京 😀 | Θέμα: Привет 北京 😀 | Θέμα:\n",
        "expected error 20017: VORTA: Argument invalid in method: 'Нет такой': no form of the database can be read by "
        "this name: Entry not found in index\n"},
       "",
       {},
       {}},
      {"KeldoRTItem", "CopyBackend", "a field already there is left as it is unless Overwrite_Flag is True",
       R"({"create": "KeldoRTItem", "as": "item"},
          {"call": "item.ConnectBackend", "args": ["$d1", "Body", true]},
          {"call": "item.SetAsText", "args": ["Первый 😀"]},
          {"call": "item.CopyBackend", "args": ["$d2", "Body"]},
          {"call": "item.SetAsText", "args": ["Второй 北京"]},
          {"call": "item.CopyBackend", "args": ["$d2", "Body"]},
          {"create": "KeldoRTItem", "as": "copy"},
          {"call": "copy.ConnectBackend", "args": ["$d2", "Body"]},
          {"call": "copy.GetAsText", "args": [""], "as": "kept"},
          {"call": "item.CopyBackend", "args": ["$d2", "Body", true]},
          {"call": "copy.ConnectBackend", "args": ["$d2", "Body"]},
          {"call": "copy.GetAsText", "args": [""], "as": "replaced"},
          {"print": ["Copies:", "$kept", "|", "$replaced"]})",
       {"Copies: Первый 😀 | Второй 北京\n"},
       "",
       {},
       {}},
      {"KeldoRTItem", "NoteID", "in hexadecimal",
       R"({"document": {"db": "lines.rzd", "create": true, "items": {"Subject": "北京", "Form": "Notiz"}}, "as": "d3"},
          {"save": "d3", "as": "id3"},
          {"create": "KeldoRTItem", "as": "item"},
          {"get": "item.NoteID", "as": "before"},
          {"call": "item.ConnectBackend", "args": ["$d3", "Body", true]},
          {"get": "item.NoteID", "as": "hex"}, {"get": "item.FormName", "as": "form"},
          {"set": "item.FormName", "value": "Anders", "error": 20015},
          {"print": ["Ids: [", "$before", "]", "$id3", "$hex", "$form"]})",
       {"Ids: [  ] 12 c Notiz\n"},
       "",
       {},
       {}},
      {"KeldoRTItem", "StoreForm", "answers False, the document unchanged",
       R"({"create": "KeldoRTItem", "as": "item"},
          {"call": "item.ConnectBackend", "args": ["$d1", "Body", true]},
          {"call": "item.StoreForm", "args": ["Keine", ""], "as": "stored"},
          {"get": "item.FormName", "as": "form"},
          {"print": ["Stored:", "$stored", "[", "$form", "]"]})",
       {"Stored: False [  ]\n"},
       "",
       {},
       {}},
      {"KeldoSession", "UpdateWithJSON", "when no record has one, the call fails naming the first",
       R"({"create": "KeldoSession", "as": "s"},
          {"call": "s.UpdateWithJSON", "args": ["", "lines.rzd", "Inline", "[{\"Subject\": \"Ελλάδα\"}, {\"@unid\": \"zz\"}]"],
           "error": 20014})",
       {"record 1 names no document: \"@unid\" must be the 32 hexadecimal digits of a universal id\n"},
       "",
       {},
       {}},
      {"KeldoCollection", "AddDoc", "False when the collection held them all already or the database has none of them",
       R"({"create": "KeldoCollection", "as": "some"},
          {"call": "some.AddDoc", "args": ["", "lines.rzd", "0123456789ABCDEF0123456789ABCDEF"], "as": "none"},
          {"call": "some.AddDoc", "args": ["", "lines.rzd", "$u1"], "as": "one"},
          {"call": "some.AddDoc", "args": ["", "lines.rzd", "$u1"], "as": "again"},
          {"call": "some.AddDocBackend", "args": ["$d2"], "as": "open"},
          {"call": "some.AddDocBackend", "args": ["$d2"], "as": "openAgain"},
          {"get": "some.Count", "as": "n"},
          {"print": ["Added:", "$none", "$one", "$again", "$open", "$openAgain", "$n"]})",
       {"Added: False True False True False 2\n"},
       "",
       {},
       {}},
      {"KeldoCollection", "AddByFTSEarch", "in any script",
       R"({"create": "KeldoCollection", "as": "greek"},
          {"call": "greek.AddByFTSEarch", "args": ["", "lines.rzd", "ελλάδα"], "as": "g"},
          {"call": "greek.GetFirstDoc", "args": ["Subject"], "as": "first"}, {"print": ["JSON", "$first"]},
          {"create": "KeldoCollection", "as": "russian"},
          {"call": "russian.AddByFTSEarch", "args": ["", "lines.rzd", "\"москва\""], "as": "r"},
          {"call": "russian.GetFirstDoc", "args": ["Subject"], "as": "second"}, {"print": ["JSON", "$second"]},
          {"print": ["Found:", "$g", "$r"]})",
       {"Found: 1 1\n"},
       "U1 Subject=Ελλάδα\nU2 Subject=Москва 😀\n",
       {},
       {}},
      {"KeldoCollection", "New", "holding what AddByView adds of that view",
       R"({"create": "KeldoSession", "as": "s"},
          {"call": "s.AddViewWithJSON", "args": ["", "lines.rzd", "Все", "Inline", "{\"Subject\": \"x\"}", "Key='Subject'"]},
          {"create": "KeldoCollection", "args": ["", "lines.rzd", "Все"], "as": "all"}, {"get": "all.Count", "as": "n"},
          {"create": "KeldoCollection", "args": ["", "lines.rzd", "Все", "Москва 😀"], "as": "one"},
          {"get": "one.Count", "as": "keyed"},
          {"call": "one.GetFirstDoc", "args": ["Subject"], "as": "first"}, {"print": ["JSON", "$first"]},
          {"create": "KeldoCollection", "args": ["", "lines.rzd", "Нет"], "as": "none"}, {"get": "none.Count", "as": "empty"},
          {"print": ["Made:", "$n", "$keyed", "$empty"]})",
       // The key came in another set than the documents' values, and matched none beyond ASCII.
       {"Made: 2 1 0\n"},
       "U2 Subject=Москва 😀\n",
       {},
       {}},
      {"KeldoSession", "CreateImageResource", "a file that cannot be read is an error naming it",
       R"({"create": "KeldoSession", "as": "s"},
          {"call": "s.CreateImageResource", "args": ["", "lines.rzd", "Βild.gif", "SourceFile='Fehlt.gif'"], "error": 20029})",
       {"'Fehlt.gif': the picture file could not be read\n"},
       "",
       {},
       {}},
      {"KeldoRTItem", "LinkMatching", "only then may Viewname be a selection formula",
       R"({"document": {"db": "lines.rzd", "create": true, "items": {"Subject": "Альфа", "Form": "Schlüssel"}}, "as": "k1"},
          {"save": "k1"},
          {"document": {"db": "lines.rzd", "create": true, "items": {"Subject": "beta", "Form": "Schlüssel"}}, "as": "k2"},
          {"save": "k2"},
          {"create": "KeldoSession", "as": "s"},
          {"call": "s.AddViewWithJSON", "args": ["", "lines.rzd", "Schlüssel", "Inline", "{\"Subject\": \"x\"}",
                                                 "Key='Subject' Form='Schlüssel'"]},
          {"create": "KeldoRTItem", "as": "item"},
          {"call": "item.ConnectBackend", "args": ["$d1", "Body", true]},
          {"call": "item.SetAsText", "args": ["The beta test 北京 😀, АЛЬФА"]},
          {"call": "item.LinkMatching", "args": ["", "lines.rzd", "SELECT Form = \"Schlüssel\"", "Subject"], "error": 20017},
          {"call": "item.DefineChunk", "args": ["Doclink 1"], "as": "none"}, {"get": "none.Exists", "as": "formula"},
          {"call": "item.LinkMatching", "args": ["", "lines.rzd", "Schlüssel", "Subject"]},
          {"call": "item.DefineChunk", "args": ["Doclink 1"], "as": "link"}, {"get": "link.Exists", "as": "view"},
          {"call": "item.DefineChunk", "args": ["Doclink 2"], "as": "second"}, {"get": "second.Exists", "as": "greek"},
          {"call": "item.GetAsText", "args": [""], "as": "text"},
          {"print": ["Linked:", "$formula", "$view", "$greek", "|", "$text"]})",
       // The formula without Fieldname2 linked nothing and said nothing; the
       // Russian key of another case matched nothing.
       {"Linked: False True True | The beta test 北京 😀, АЛЬФА\n",
        "'SELECT Form = \"Schlüssel\"': no view of that name in lines.rzd (without Fieldname2"},
       "",
       {},
       {}},
      {"KeldoRTItem", "Copy", "a field already there is left as it is unless OverwriteFlag is True",
       R"({"create": "KeldoRTItem", "as": "from"},
          {"call": "from.ConnectBackend", "args": ["$d1", "Body", true]},
          {"call": "from.SetAsText", "args": ["Первый 北京 😀"]},
          {"call": "from.Save"},
          {"document": {"db": "lines.rzd", "create": true, "items": {"Subject": "Ziel"}}, "as": "d3"},
          {"save": "d3"},
          {"create": "KeldoRTItem", "as": "to"},
          {"call": "to.ConnectBackend", "args": ["$d3", "Тело", true]},
          {"get": "to.NoteID", "as": "target"},
          {"call": "to.SetAsText", "args": ["Старый"]},
          {"call": "to.Save"},
          {"call": "from.Copy", "args": ["", "lines.rzd", "$target", "Тело"]},
          {"create": "KeldoRTItem", "as": "kept"},
          {"call": "kept.Connect", "args": ["", "lines.rzd", "$target", "Тело"]},
          {"call": "kept.GetAsText", "args": [""], "as": "before"},
          {"call": "from.Copy", "args": ["", "lines.rzd", "$target", "Тело", true]},
          {"create": "KeldoRTItem", "as": "check"},
          {"call": "check.Connect", "args": ["", "lines.rzd", "$target", "Тело"]},
          {"call": "check.GetAsText", "args": [""], "as": "text"},
          {"print": ["Copied:", "$before", "|", "$text"]})",
       {"Copied: Старый | Первый 北京 😀\n"},
       "",
       {},
       {}},
      {"KeldoRTItem", "ExportToHTML", "(another word is taken as HTML)",
       R"({"create": "KeldoRTItem", "as": "item"},
          {"call": "item.ConnectBackend", "args": ["$d1", "Body", true]},
          {"call": "item.SetAsText", "args": ["Москва 北京 😀"]},
          {"call": "item.ExportToHTML", "args": ["страница.html", "HTML5", ""]},
          {"call": "c.ExportAsView", "args": ["вид.html", "html", "", "Subject"], "as": "view"},
          {"print": ["Written:", "$view"]})",
       {"Written: True\n"},
       "",
       {"страница.html", "вид.html"},
       {}},
      {"KeldoCollection", "AddByView", "whatever the case of its letters, in any script",
       R"({"document": {"db": "lines.rzd", "create": true, "items": {"Subject": "ΕΛΛΆΔΑ"}}, "as": "d3"}, {"save": "d3"},
          {"document": {"db": "lines.rzd", "create": true, "items": {"Subject": "Ελλάς"}}, "as": "d4"}, {"save": "d4"},
          {"create": "KeldoSession", "as": "s"},
          {"call": "s.AddViewWithJSON", "args": ["", "lines.rzd", "Темы", "Inline", "{\"Subject\": \"x\"}", "Key='Subject'"]},
          {"create": "KeldoCollection", "as": "greek"},
          {"call": "greek.AddByView", "args": ["", "lines.rzd", "Темы", "ελλάδα"], "as": "g"},
          {"create": "KeldoCollection", "as": "russian"},
          {"call": "russian.AddByView", "args": ["", "lines.rzd", "Темы", "МОСКВА 😀"], "as": "r"},
          {"call": "russian.GetFirstDoc", "args": ["Subject"], "as": "first"}, {"print": ["JSON", "$first"]},
          {"create": "KeldoCollection", "as": "sigma"},
          {"call": "sigma.AddByView", "args": ["", "lines.rzd", "Темы", "ΕΛΛΆΣ"], "as": "f"},
          {"print": ["Keyed:", "$g", "$r", "$f"]})",
       // Only ASCII letters were folded: no key of another case found its
       // documents.
       {"Keyed: 2 1 1\n"},
       "U2 Subject=Москва 😀\n",
       {},
       {}},
      {"KeldoSession", "AddViewWithJSON", "Form= the form it selects",
       R"({"document": {"db": "lines.rzd", "create": true, "items": {"Subject": "Альфа", "Form": "Schlüssel"}}, "as": "k1"},
          {"save": "k1"},
          {"create": "KeldoSession", "as": "s"},
          {"call": "s.AddViewWithJSON", "args": ["", "lines.rzd", "Schlüssel", "Inline", "{\"Subject\": \"x\"}",
                                                 "Key='Subject' Form='Schlüssel'"], "as": "made"},
          {"create": "KeldoCollection", "as": "keys"},
          {"call": "keys.AddByView", "args": ["", "lines.rzd", "Schlüssel"], "as": "n"},
          {"print": ["View:", "$made", "$n"]})",
       // The form name was compared in another set than the documents' values: the view selected none.
       {"View: True 1\n"},
       "",
       {},
       {}},
      {"KeldoSession", "AddDocsWithJSON", "Form= names the form of records without one",
       R"({"create": "KeldoSession", "as": "s"},
          {"call": "s.AddDocsWithJSON", "args": ["", "lines.rzd", "Inline", "[{\"Имя\": \"Москва 😀\"}]", "Form='Schlüssel'"],
           "as": "n"},
          {"create": "KeldoCollection", "as": "keys"},
          {"call": "keys.AddByFormula", "args": ["", "lines.rzd", "SELECT Form = \"Schlüssel\""], "as": "m"},
          {"call": "keys.GetFirstDoc", "args": ["Form"], "as": "first"}, {"print": ["First:", "$first"]},
          {"print": ["Added:", "$n", "$m"]})",
       // The form name went into the store in the script's set: no formula found it, and
       // "@form" was no UTF-8.
       {"Added: 1 1\n", "\"@form\":\"Schlüssel\"", "\"Form\":\"Schlüssel\""},
       "",
       {},
       {}},
  };
  // The reader script lies beside the data directory, not in it, because that directory is deleted
  // after every case while the script is written just once.
  const fs::path reader = dir_ / "json_lines.py";
  // The stream is a temporary, so the file is flushed and closed at the end of this statement,
  // before Python is started on it. The other files this test writes rely on the same thing.
  std::ofstream(reader) << kJsonLines;
  for (const Case& c : cases) {
    // The checks below are shared by all cases, so a failure's own line doesn't tell which one it
    // was. The trace adds the class and member to every failure reported during this pass of the
    // loop.
    SCOPED_TRACE(std::string(c.cls) + "." + c.member);
    // The words are checked before the run and without ending the case, so one pass can report
    // both a reference line that changed and a member that behaves differently.
    EXPECT_NE(MemberNote(c.cls, c.member).find(c.said), std::string_view::npos) << MemberNote(c.cls, c.member);
    // A case that fails its run is reported, and the others still run.
    const int rc = Run("lines.json", R"({"steps": [)" + documents + c.steps + "]}");
    // Both streams are shown, since the normal output tells how far the script came before the
    // error.
    EXPECT_EQ(rc, 0) << err_.str() << out_.str();
    if (rc != 0) {
      // The directory has to go on this path too, because continue skips the removal at the end of
      // the loop. Documents left behind would be selected by the next case's "SELECT @All" and
      // would change its counts.
      fs::remove_all(dir_ / "data");
      continue;
    }
    // The copy keeps the output of this run at hand for all the checks that follow, which search
    // it repeatedly and also write it to a file for Python.
    const std::string out = out_.str();
    const std::string u1 = Printed("U1 "), u2 = Printed("U2 ");
    // The ids are put into the expected texts and file names, so a missing one would turn
    // index_U1.html into index_.html and cause misleading failures further down. Unlike a failed
    // run, a wrong length here ends the whole test, not only this case.
    ASSERT_EQ(u1.size(), 32u) << out;
    // Puts the ids of this run in place of U1 and U2, working on its own copy of the text, so the
    // table stays unchanged. The search goes on behind the inserted id: in "Seiten/index_U1.html"
    // the name is found at 13 and the next search starts at 45. The second pass can't hit anything
    // inside an id inserted by the first, as hexadecimal digits contain no U.
    const auto ids = [&](std::string text) {
      for (const auto& [name, id] : {std::pair{std::string("U1"), u1}, std::pair{std::string("U2"), u2}})
        for (std::size_t at = text.find(name); at != std::string::npos; at = text.find(name, at + id.size()))
          text.replace(at, name.size(), id);
      return text;
    };
    // The lines are looked up independently, so their order in the output isn't checked. An entry
    // must not also occur inside another piece of output: "\"Form\":\"Schlüssel\"" can stand
    // beside "\"@form\":\"Schlüssel\"" because the quotation mark and the capital F keep the two
    // apart.
    for (const std::string& line : c.once) {
      const std::size_t at = out.find(line);
      EXPECT_NE(at, std::string::npos) << line << "\n" << out;
      // The second search makes sense only after a hit. With npos, at + 1 would wrap round to 0
      // and search the output from its start again.
      if (at != std::string::npos) {
        // Starting one character after the hit, not behind its end, also catches a second copy
        // that overlaps the first.
        EXPECT_EQ(out.find(line, at + 1), std::string::npos) << "twice: " << line;
      }
    }
    // Cases without JSON lines skip the Python run altogether. In such a case nothing checks
    // records it may print, so a case that prints "JSON" lines has to give the expected text here.
    if (!std::string(c.json).empty()) {
      const fs::path printed = dir_ / "printed.txt";
      // The whole output is written, not just the records, as the reader itself picks the lines
      // starting with "JSON " and cuts off those five characters. Binary mode keeps the bytes as
      // the run printed them, and the reader decodes them as UTF-8.
      std::ofstream(printed, std::ios::binary) << out;
      std::string read;
      // A record that isn't valid JSON makes Python stop with an error status, so this check also
      // shows that the printed text can be parsed. Without a good run there is nothing to compare,
      // hence the assertion.
      ASSERT_EQ(test_support::RunCommand("/usr/bin/python3 '" + reader.string() + "' '" + printed.string() + "'", &read),
                0)
          << read;
      // The comparison is of the complete text, so an extra, missing or reordered record fails as
      // well. Only the expected side goes through ids, since the reader prints the real ids
      // already.
      EXPECT_EQ(read, ids(c.json));
    }
    // The names go through ids first, so "Seiten/index_U2.html" is looked for under the id the
    // second document got in this run. A directory of that name wouldn't count as written.
    for (const std::string& f : c.written) EXPECT_TRUE(fs::is_regular_file(dir_ / "data" / ids(f))) << f;
    // Any kind of entry fails here, a directory included. For Export this shows that the refused
    // Ausgabe.xyz left no file behind.
    for (const std::string& f : c.notWritten) EXPECT_FALSE(fs::exists(dir_ / "data" / ids(f))) << f;
    // The next case creates lines.rzd anew. The ids "12 c", the view count "2 1 0" and similar
    // values depend on the database holding just the documents of its own case.
    fs::remove_all(dir_ / "data");
  }
}

// The collection's QueryExportNames, as its line says: raised for the
// attached file an HTML export writes to disk, and the path and URL the
// handler answers are where the file goes and what the page links.
TEST_F(MemberLinesTest, TheCollectionsNamesEventPlacesTheFileAndItsLink) {
  // The words are split from the check of their effect: the rest of the test answers with both a
  // path and a URL and then looks at the disk for the one and at the page for the other.
  EXPECT_NE(MemberNote("KeldoCollection", "QueryExportNames").find("A Pathname or URL the handler answers is taken"),
            std::string_view::npos);
  // The source file lies outside the data directory, under a name that differs from the one the
  // attachment gets. A file found later under the data directory can therefore only come from the
  // export.
  const std::string file = (dir_ / "Αρχείο.txt").string();
  std::ofstream(file, std::ios::binary) << "Привет 北京 😀\n";
  // The order of steps matters. The item is saved before the document, and the document before the
  // formula looks for it. The handler is set before the export that raises the event. Its answer
  // gives two different values: the path starts at the data directory and includes Seiten, while
  // the URL starts at the page, which already lies in Seiten.
  ASSERT_EQ(Run("names.json", R"({"steps": [
      {"document": {"db": "names.rzd", "create": true, "items": {"Subject": "Ελλάδα"}}, "as": "doc"},
      {"create": "KeldoRTItem", "as": "item"}, {"call": "item.ConnectBackend", "args": ["$doc", "Body", true]},
      {"call": "item.DefineChunk", "args": ["Everything"], "as": "all"},
      {"call": "all.AppendText", "args": ["Вот "]},
      {"call": "all.AppendFileAttachment", "args": [)" + Quoted(file) + R"(, "Отчёт 北京.txt"]},
      {"call": "item.Save"}, {"save": "doc"},
      {"create": "KeldoCollection", "as": "c"}, {"call": "c.AddByFormula", "args": ["", "names.rzd", "SELECT @All"]},
      {"on": "c.QueryExportNames", "steps": [{"print": ["Named:", "$ExportType", "|", "$Pathname", "|", "$URL"]}],
       "answer": {"Pathname": "Seiten/Anhänge/Ответ 😀.txt", "URL": "Anhänge/Ответ 😀.txt"}},
      {"call": "c.ExportToHTML", "args": ["Seiten/index.html", "HTML",
       "RenderWithForm='No' RaiseNamesEvent='Attachments' AttachmentHandling='Disk'"]}]})"),
            0)
      << err_.str() << out_.str();
  // This line shows what the handler was offered before its answer took effect: the kind of
  // export, the path made from the attachment's name, and the matching URL. The offered URL is
  // percent-encoded UTF-8, so О appears as %D0%9E and the space as %20, while the path is plain
  // text.
  EXPECT_NE(out_.str().find("Named: File,txt | Seiten/Отчёт 北京.txt | ./%D0%9E%D1%82%D1%87%D1%91%D1%82%20%E5%8C%97%E4%BA%AC.txt\n"),
            std::string::npos)
      << out_.str();
  // The file must be at the answered path, not at the offered "Seiten/Отчёт 北京.txt". No step of
  // the script makes the folder Anhänge, so the export has to create it.
  EXPECT_TRUE(fs::is_regular_file(dir_ / "data" / "Seiten" / "Anhänge" / "Ответ 😀.txt"));
  // The page's links as html5lib reads them, unquoted.
  std::string pages;
  // The page's name isn't known here, since this script doesn't print the document's id, so every
  // .html file directly in Seiten is taken. The iterator doesn't go into subfolders, which leaves
  // the attachment's folder out. Each path is added in quotes with a space before it, ready for
  // the command line.
  for (const auto& e : fs::directory_iterator(dir_ / "data" / "Seiten"))
    if (e.path().extension() == ".html") pages += " '" + e.path().string() + "'";
  std::string links;
  // The Python text stands in double quotes for the shell, so it uses only single quotes itself.
  // Without namespaceHTMLElements=False html5lib would put the namespace into the tag names, and
  // iter('a') would find nothing. Unquoting makes the check independent of whether the page writes
  // the link in percent-encoded form or as plain letters.
  ASSERT_EQ(test_support::RunCommand("/usr/bin/python3 -c \"import sys, html5lib, urllib.parse\n"
                                     "for p in sys.argv[1:]:\n"
                                     "    d = html5lib.parse(open(p, 'rb').read().decode('utf-8'), namespaceHTMLElements=False)\n"
                                     "    [print(urllib.parse.unquote(a.get('href'))) for a in d.iter('a') if a.get('href')]\n\"" +
                                         pages,
                                     &links),
            0)
      << links;
  // The answered URL went into the page as if in the platform's set.
  EXPECT_EQ(links, "Anhänge/Ответ 😀.txt\n");
}

}  // namespace
}  // namespace vorta
