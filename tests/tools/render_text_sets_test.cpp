// Non-ASCII texts through every kind of method that takes content, by a
// script's calls and by JSON-RPC requests, checked on the rendered page as
// a reader sees it: the body's text, the title, a link's address, a tip.
// Each text reaches the item in the platform set once: never left in the
// script's set, never converted twice.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "tests/support/run_command.h"
#include "tests/tools/render_corpus.h"

namespace vorta {
namespace {

using Wants = std::vector<std::pair<std::string, std::string>>;

// The meaning of steps depends on the table: in kScriptCases they are script steps that Script
// wraps, in kJsonCases a JSON-RPC batch that JsonScript passes on as one string. The subject
// matters only to the first kind, since JsonScript writes its own. Names become file names in one
// shared directory, so they must differ across both tables, as text and rpc_text do.
struct TextCase {
  const char* name;
  const char* steps;
  // A list of pairs and not a map, because a kind may occur twice: insert_passthru asks for two
  // text-has values.
  Wants wants;
  const char* subject = "Texts";
};

// "\u00e9" and the like are JSON escapes the host reads as UTF-8.
const TextCase kScriptCases[] = {
    {"subject", R"({"call": "all.AppendText", "args": ["Body"]})",
     {{"head-title", "Caf\u00e9 cr\u00e8me"}, {"text", "Body"}}, "Caf\u00e9 cr\u00e8me"},
    {"text", R"({"call": "all.AppendText", "args": ["\u00dcber \u20ac5 \u4e2d\u6587 \ud83d\ude00"]})",
     {{"text", "\u00dcber \u20ac5 \u4e2d\u6587 \U0001F600"}}},
    {"section_title",
     R"({"call": "all.AppendText", "args": ["Inside"]},
        {"call": "all.MakeSection", "args": ["caf\u00e9 d\u00e9tails", "Bold"]})",
     {{"text", "\u25bccaf\u00e9 d\u00e9tails\nInside"}}},
    {"link",
     R"({"call": "all.AppendLink", "args": ["Caf\u00e9 page", "https://example.org/caf\u00e9", "", "", "Men\u00fc tip"]})",
     {{"text", "Caf\u00e9 page"}, {"href", "https://example.org/caf\u00e9"}}},
    {"anchor",
     R"({"call": "all.AppendAnchor", "args": ["r\u00e9sum\u00e9"]},
        {"call": "all.AppendText", "args": ["Anchored"]})",
     {{"text", "Anchored"}, {"id", "r\u00e9sum\u00e9"}}},
    {"table",
     R"({"call": "all.AppendTable", "args": [1, 2, "", "Z\u00fcrich", "K\u00f6ln"]})",
     {{"text", "Z\u00fcrich\tK\u00f6ln"}}},
    {"row",
     R"({"call": "all.AppendTable", "args": [1, 2, "", "One", "Two"]},
        {"call": "item.DefineChunk", "args": ["Table 1"], "as": "table"},
        {"call": "table.AppendRow", "args": [false, 0, "Gen\u00e8ve", "S\u00e3o"]})",
     {{"text", "One\tTwo\nGen\u00e8ve\tS\u00e3o"}}},
    {"set_text",
     R"({"call": "all.AppendText", "args": ["Old"]},
        {"call": "all.SetText", "args": ["Text 1", "Se\u00f1or \ud834\udd1e"]})",
     {{"text-has", "Se\u00f1or \U0001D11E"}}},
    {"replace",
     R"({"call": "all.AppendText", "args": ["un caf\u00e9 noir"]},
        {"call": "all.ReplaceText", "args": ["caf\u00e9", "th\u00e9"]})",
     {{"text", "un th\u00e9 noir"}}},
    {"popup",
     R"({"call": "all.AppendHotspot", "args": ["Popup Text", "Cr\u00e8me br\u00fbl\u00e9e", "", "Dessert \u00e0 la carte"]})",
     {{"text", "Dessert \u00e0 la carte"}, {"title", "Cr\u00e8me br\u00fbl\u00e9e"}}},
    {"field",
     R"({"call": "all.AppendText", "args": ["Name: "]},
        {"call": "all.AppendField", "args": ["Who", "Text", "Computed", "\"Zo\u00eb\""]})",
     {{"text", "Name: Zo\u00eb"}}},
    {"attachment",
     R"({"call": "all.AppendFileAttachment", "args": ["@DATA@/Report (2024).csv", "Rapport \u00e9t\u00e9.csv"]})",
     {{"href", "*$FILE/Rapport \u00e9t\u00e9.csv"}}},
    // Markup kept as it is: its text and its attribute values too.
    {"passthru",
     R"({"call": "all.AppendPassthruHTML", "args": ["<b title=\"Ελληνικά\">Привет 北京 العربية 😀</b>"]})",
     {{"text", "Привет 北京 العربية 😀"}, {"title", "Ελληνικά"}}},
    {"insert_passthru",
     R"({"call": "all.AppendText", "args": ["Текст"]},
        {"call": "all.InsertPassthruHTML", "args": ["<p title=\"中文\">Ελληνικά 😀</p>"]})",
     {{"text-has", "Ελληνικά 😀"}, {"text-has", "Текст"}, {"title", "中文"}}},
};

// The same kinds of content over JSON-RPC, on a saved document.
const TextCase kJsonCases[] = {
    {"rpc_text", R"([{"jsonrpc":"2.0","method":"rtc.AppendText","params":["\u00dcber \u20ac5"],"id":1}])",
     {{"text", "Start\u00dcber \u20ac5"}}},
    {"rpc_set_text",
     R"([{"jsonrpc":"2.0","method":"rtc.SetTextValue","params":["Text 1","Se\u00f1or"],"id":1}])",
     {{"text-has", "Se\u00f1or"}}},
    {"rpc_replace", R"([{"jsonrpc":"2.0","method":"rtc.AppendText","params":[" caf\u00e9"],"id":1},
        {"jsonrpc":"2.0","method":"rtc.ReplaceText","params":["caf\u00e9","th\u00e9"],"id":2}])",
     {{"text", "Start th\u00e9"}}},
    {"rpc_table", R"([{"jsonrpc":"2.0","method":"rtc.AppendTable","params":[1,2,"","Z\u00fcrich","K\u00f6ln"],"id":1}])",
     {{"text", "Start\nZ\u00fcrich\tK\u00f6ln"}}},
    {"rpc_field",
     R"([{"jsonrpc":"2.0","method":"rtc.AppendField","params":["Who","Text","Computed","\"Zo\u00eb\""],"id":1}])",
     {{"text", "StartZo\u00eb"}}},
};

class RenderTextSetsTest : public RenderCorpusRun {
 protected:
  // The page and what a reader should see of it, for the checker.
  void Keep(const std::filesystem::path& pages, const TextCase& c, const std::string& html) {
    std::ofstream(pages / (std::string(c.name) + ".html"), std::ios::binary) << html;
    std::ofstream want(pages / (std::string(c.name) + ".want"), std::ios::binary);
    for (const auto& [kind, value] : c.wants) {
      std::string line = value;
      // The .want file has one want per line with a tab after the kind, so a tab or line break
      // inside a value is written as a backslash and a letter. In "One\tTwo" the tab at index 3
      // becomes two characters and the search goes on at 5, past them.
      for (std::size_t at = 0; (at = line.find_first_of("\n\t", at)) != std::string::npos; at += 2)
        line.replace(at, 1, line[at] == '\n' ? "\\n" : "\\t");
      want << kind << '\t' << line << '\n';
    }
  }

  // A document whose Body says "Start", saved; the requests go through the
  // session's JSONScript to it, and the note read again is rendered.
  static std::string JsonScript(const TextCase& c) {
    std::string requests;
    for (char ch : std::string(c.steps)) {
      // A JSON string may not hold a raw line break. Those in the steps only separate requests, so
      // dropping them changes nothing.
      if (ch == '\n') continue;
      if (ch == '"' || ch == '\\') requests += '\\';
      requests += ch;
    }
    // Order matters: the item and the document are saved first, because the requests find their
    // document by database and id, not through the open objects. "Start" gives rpc_set_text a Text
    // 1 to replace, and the other pages begin with it. Afterwards the note is opened a second time
    // and rendered from there, so the page shows what the requests stored and not the state held
    // by item. The first literal ends with an opening quote and the second begins with the closing
    // one, so requests lands between them as a single argument.
    return std::string(R"({"steps": [
      {"document": {"db": "rpc.rzd", "create": true, "items": {"Subject": "Texts"}}, "as": "doc"},
      {"create": "KeldoRTItem", "as": "item"},
      {"call": "item.ConnectBackend", "args": ["$doc", "Body", true]},
      {"call": "item.DefineChunk", "args": ["Everything"], "as": "all"},
      {"call": "all.AppendText", "args": ["Start"]},
      {"call": "item.Save"},
      {"save": "doc", "as": "id"},
      {"create": "KeldoSession", "as": "session"},
      {"call": "session.JSONScript", "args": ["", "rpc.rzd", "$id", ")") +
           requests + R"(", true], "as": "replies"},
      {"print": ["BEGIN REPLIES"]}, {"print": ["$replies"]}, {"print": ["END REPLIES"]},
      {"document": {"db": "rpc.rzd", "note": "$id"}, "as": "again"},
      {"create": "KeldoRTItem", "as": "reader"},
      {"call": "reader.ConnectBackend", "args": ["$again", "Body", false]},
      {"call": "reader.DefineChunk", "args": ["Everything"], "as": "page"},
      {"call": "page.GenerateHTML", "args": ["", "HTML", "Doctype='<!DOCTYPE html>'"], "as": "html"},
      {"print": ["BEGIN HTML"]}, {"print": ["$html"]}, {"print": ["END HTML"]}
    ]})";
  }
};

TEST_F(RenderTextSetsTest, ContentTextsReachThePageOnce) {
  const std::filesystem::path pages = dir_ / "pages";
  std::filesystem::create_directories(pages);
  for (const TextCase& c : kScriptCases) {
    SCOPED_TRACE(c.name);
    // The expected text and the options stay empty, because the wants that Keep writes out take
    // their place.
    const CorpusCase page{c.name, c.steps, "", "", c.subject};
    if (Run(std::string(c.name) + ".json", Script(page, "Doctype='<!DOCTYPE html>'", "Charset=UTF-8")) != 0) {
      ADD_FAILURE() << out_.str() << err_.str();
      continue;
    }
    Keep(pages, c, Between("HTML"));
  }
  for (const TextCase& c : kJsonCases) {
    SCOPED_TRACE(c.name);
    if (Run(std::string(c.name) + ".json", JsonScript(c)) != 0) {
      ADD_FAILURE() << out_.str() << err_.str();
      continue;
    }
    const std::string replies = Between("REPLIES");
    // A request can fail while the script itself ends with 0, as JSON-RPC reports the failure as
    // an error member of the reply. The search includes the quotes, so it looks for the key and
    // not for the bare word in a message.
    EXPECT_EQ(replies.find("\"error\""), std::string::npos) << replies;
    Keep(pages, c, Between("HTML"));
  }
  std::string out;
  // Comes after both loops, so one run covers the script cases and the JSON-RPC cases. Keep's
  // streams are closed when it returns, so the files are complete by now.
  const int status = test_support::RunCommand(
      "/usr/bin/python3 " VORTA_READER_CHECK " " + pages.string() + " " VORTA_VNU_JAR, &out);
  EXPECT_EQ(status, 0) << out;
}

}  // namespace
}  // namespace vorta
