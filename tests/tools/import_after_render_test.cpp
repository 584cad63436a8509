// Two documents in one host run: the first rendered to HTML, then a page
// with a positioned block imported into the second. The render leaves its
// document's length in the session's conversion buffer; the page's layer
// must not take that as a hide formula (one longer than a record holds
// refused the whole import). Both documents are saved and read back.
#include <gtest/gtest.h>

#include <string>

#include "tests/tools/host_fixture.h"

namespace vorta {
namespace {

using ImportAfterRenderTest = HostRunTest;

TEST_F(ImportAfterRenderTest, APageWithALayerImportsWholeAfterALongRender) {
  // Eight pieces of 16 KB of text render beyond the buffer.
  std::string piece;
  for (int i = 0; i < 500; ++i) piece += "Ελληνικά Русский ";
  std::string script = R"js({"steps": [
    {"document": {"db": "pages.rzd", "create": true, "items": {"Subject": "Long"}}, "as": "doc"},
    {"create": "KeldoRTItem", "as": "item"},
    {"call": "item.ConnectBackend", "args": ["$doc", "Body", true]},
    {"call": "item.DefineChunk", "args": ["Everything"], "as": "all"},)js";
  for (int i = 0; i < 8; ++i)
    script += "\n    {\"call\": \"all.AppendParagraph\", \"args\": [\"\"]},"
              " {\"call\": \"all.AppendText\", \"args\": [" + Quoted(piece) + "]},";
  const std::string page =
      "<html><body><p>前言 before</p><div style=\"position:absolute;left:10px;top:20px;width:200px\">"
      "<p>Слой 层 طبقة 😀 layer</p></div><p>after Ελληνικά</p></body></html>";
  script += R"js(
    {"call": "item.Save"},
    {"save": "doc", "as": "id"},
    {"document": {"db": "pages.rzd", "note": "$id"}, "as": "again"},
    {"create": "KeldoRTItem", "as": "reader"},
    {"call": "reader.ConnectBackend", "args": ["$again", "Body", false]},
    {"call": "reader.DefineChunk", "args": ["Everything"], "as": "readAll"},
    {"call": "readAll.GenerateHTML", "args": ["", "HTML", ""], "as": "html"},
    {"document": {"db": "pages.rzd", "create": true, "items": {"Subject": "Page"}}, "as": "doc2"},
    {"create": "KeldoRTItem", "as": "item2"},
    {"call": "item2.ConnectBackend", "args": ["$doc2", "Body", true]},
    {"call": "item2.DefineChunk", "args": ["Everything"], "as": "all2"},
    {"call": "all2.AppendHTML", "args": ["Inline", )js" +
            Quoted(page) + R"js(, ""]},
    {"call": "item2.Save"},
    {"save": "doc2", "as": "id2"},
    {"document": {"db": "pages.rzd", "note": "$id"}, "as": "first"},
    {"create": "KeldoRTItem", "as": "firstReader"},
    {"call": "firstReader.ConnectBackend", "args": ["$first", "Body", false]},
    {"call": "firstReader.GetAsText", "as": "text1"},
    {"document": {"db": "pages.rzd", "note": "$id2"}, "as": "second"},
    {"create": "KeldoRTItem", "as": "secondReader"},
    {"call": "secondReader.ConnectBackend", "args": ["$second", "Body", false]},
    {"call": "secondReader.GetAsText", "as": "text2"},
    {"print": ["BEGIN HTML"]}, {"print": ["$html"]}, {"print": ["END HTML"]},
    {"print": ["BEGIN FIRST"]}, {"print": ["$text1"]}, {"print": ["END FIRST"]},
    {"print": ["BEGIN SECOND"]}, {"print": ["$text2"]}, {"print": ["END SECOND"]}
  ]})js";
  ASSERT_EQ(Run("twice.json", script), 0) << err_.str();
  // The render must outgrow the conversion buffer for the fault to show.
  ASSERT_GT(Between("HTML").size(), 65342u);
  // Each piece read back whole (its last blank may end the text).
  const std::string first = Between("FIRST"), whole = piece.substr(0, piece.size() - 1);
  std::size_t pieces = 0;
  for (std::size_t at = first.find(whole); at != std::string::npos; at = first.find(whole, at + whole.size())) ++pieces;
  EXPECT_EQ(pieces, 8u) << first.size();
  const std::string second = Between("SECOND");
  for (const char* text : {"前言 before", "Слой 层 طبقة 😀 layer", "after Ελληνικά"})
    EXPECT_NE(second.find(text), std::string::npos) << text << " in " << second;
}

}  // namespace
}  // namespace vorta
