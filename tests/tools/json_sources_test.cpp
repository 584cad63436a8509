// The source types of the session's and the item's JSON methods, as a
// script gives them: FILE reads the file it names (in the data directory,
// by an absolute name inside the roots, or missing: an error naming it),
// Inline takes the text; a word that is no source type, and URL, fail
// naming the argument and the words. The calculation's results reach
// variables the script has not made yet, and a record's "@unid" makes no
// update of an existing document where new documents are made.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "tests/tools/host_fixture.h"
#include "tools/reference.h"

namespace vorta {
namespace {

namespace fs = std::filesystem;

constexpr char kRecords[] =
    R"([{"Subject": "Ελλάδα", "Amount": 3}, {"Subject": "Москва 😀", "Amount": 4}, {"Subject": "北京", "Amount": 5}])";

class JsonSourcesTest : public HostOutsideTest {
 protected:
  void SetUp() override {
    HostOutsideTest::SetUp();
    std::ofstream(data() / "Λίστα.json") << kRecords;
    fs::create_directories(data() / "Φάκελος");
    std::ofstream(data() / "Φάκελος" / "with-mark.json") << "\xEF\xBB\xBF" << kRecords;
  }

  // A database with one document, and a session.
  int RunWith(const std::string& steps) {
    return Run("sources.json", R"({"steps": [
      {"document": {"db": "src.rzd", "create": true, "items": {"Subject": "Αρχή"}}, "as": "first"},
      {"save": "first", "as": "id", "unid": "unid"},
      {"create": "KeldoSession", "as": "s"},
      {"create": "KeldoCollection", "as": "c"},
      )" + steps + R"(]})");
  }
};

TEST_F(JsonSourcesTest, FileSourcesReadTheFileTheyName) {
  struct Case {
    std::string type, source;
  };
  const Case cases[] = {
      {"FILE", "Λίστα.json"},
      {"file", (data() / "Λίστα.json").string()},
      {"", "Λίστα.json"},
      {"FILE", "Φάκελος/with-mark.json"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.type + " " + c.source);
    fs::remove(data() / "src.rzd");
    ASSERT_EQ(RunWith(R"({"call": "s.AddDocsWithJSON", "args": ["", "src.rzd", )" + Quoted(c.type) + ", " +
                      Quoted(c.source) + R"(, ""], "as": "n"},
      {"call": "c.AddByFormula", "args": ["", "src.rzd", "SELECT Subject = \"Москва 😀\""], "as": "moscow"},
      {"call": "s.CalculateFromJSON", "args": [)" + Quoted(c.type) + ", " + Quoted(c.source) +
                      R"(, "Amount", "$sum", "$average", "$maximum", "$minimum"], "as": "counted"},
      {"print": ["Added:", "$n", "Found:", "$moscow", "Counted:", "$counted", "Sum:", "$sum", "Maximum:", "$maximum"]})"),
              0)
        << err_.str() << out_.str();
    EXPECT_NE(out_.str().find("Added: 3 Found: 1 Counted: 3 Sum: 12 Maximum: 5\n"), std::string::npos) << out_.str();
  }
}

TEST_F(JsonSourcesTest, AFileThatCannotBeReadIsNamed) {
  const std::string outside = (outside_ / "Λίστα.json").string();
  std::ofstream(outside) << kRecords;
  struct Case {
    std::string source, said;
  };
  const Case cases[] = {
      {"nowhere.json", "'nowhere.json': File or directory not found"},
      {outside, "'" + outside + "': File name lies outside the mapped directories"},
      {"Φάκελος", "'Φάκελος': "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.source);
    ASSERT_EQ(RunWith(R"({"call": "s.AddDocsWithJSON", "args": ["", "src.rzd", "FILE", )" + Quoted(c.source) +
                      R"(, ""], "error": 20029},
      {"call": "s.UpdateWithJSON", "args": ["", "src.rzd", "FILE", )" + Quoted(c.source) + R"(, ""], "error": 20029},
      {"call": "s.AddViewWithJSON", "args": ["", "src.rzd", "Σ", "FILE", )" + Quoted(c.source) +
                      R"(, ""], "error": 20029},
      {"call": "s.CalculateFromJSON", "args": ["FILE", )" + Quoted(c.source) +
                      R"(, "Amount", "$sum", "$average", "$maximum", "$minimum"], "error": 20029})"),
              0)
        << err_.str() << out_.str();
    std::size_t said = 0;
    for (std::size_t at = out_.str().find(c.said); at != std::string::npos; at = out_.str().find(c.said, at + 1))
      ++said;
    EXPECT_EQ(said, 4u) << out_.str();
  }
}

// The source types the reference names are the ones taken; any other word,
// the calculation's "Text" among them, fails naming the argument and the
// words, and URL says nothing is fetched.
TEST_F(JsonSourcesTest, ASourceTypeThatIsNoneOfTheWordsIsNamed) {
  ASSERT_EQ(RunWith(R"(
      {"call": "s.CalculateFromJSON", "args": ["Text", "[{\"v\": 5}]", "v", "$sum", "$average", "$maximum", "$minimum"], "error": 20017},
      {"call": "s.AddDocsWithJSON", "args": ["", "src.rzd", "Texte", "[{\"Subject\": \"Ω\"}]", ""], "error": 20017},
      {"call": "s.UpdateWithJSON", "args": ["", "src.rzd", "JSON", "[]", ""], "error": 20017},
      {"call": "s.AddViewWithJSON", "args": ["", "src.rzd", "Σ", "Json", "{\"Subject\": \"\"}", ""], "error": 20017},
      {"document": {"db": "src.rzd", "note": "$id"}, "as": "doc"},
      {"create": "KeldoRTItem", "as": "item"},
      {"call": "item.ConnectBackend", "args": ["$doc", "Body", true]},
      {"call": "item.UpdateWithJSON", "args": ["Object", "{\"Subject\": \"Ω\"}", ""], "error": 20017},
      {"call": "s.AddDocsWithJSON", "args": ["", "src.rzd", "URL", "https://example.org/a.json", ""], "error": 20017},
      {"print": ["done"]})"),
            0)
      << err_.str() << out_.str();
  const std::string out = out_.str();
  const std::string words = "; the source types are FILE (Source names a JSON file; also an empty type), Inline";
  for (const std::string& line :
       {"SourceType 'Text' is no source type" + words, "Source_Type 'Texte' is no source type" + words,
        "Source_Type 'JSON' is no source type" + words, "Source_Type 'Json' is no source type" + words,
        "SourceType 'Object' is no source type" + words,
        std::string("Source_Type 'URL': nothing is fetched from the network")}) {
    EXPECT_NE(out.find(line), std::string::npos) << line << "\n" << out;
  }
}

// The four results go into variables the call makes: a script has no other
// way to make a Double variable before it.
TEST_F(JsonSourcesTest, TheCalculationFillsVariablesItMakes) {
  ASSERT_EQ(RunWith(R"(
      {"call": "s.CalculateFromJSON", "args": ["Inline", "[{\"v\": 5}, {\"v\": 7}, {\"w\": \"Ω\"}]", "v", "$sum", "$average", "$maximum", "$minimum"], "as": "n"},
      {"print": ["Counted", "$n", "sum", "$sum", "average", "$average", "maximum", "$maximum", "minimum", "$minimum"]})"),
            0)
      << err_.str() << out_.str();
  EXPECT_NE(out_.str().find("Counted 2 sum 12 average 6 maximum 7 minimum 5\n"), std::string::npos) << out_.str();
}

// A record naming a document by its "@unid" makes a new document as every
// record does: only UpdateWithJSON updates by "@unid", and the reference
// says so.
TEST_F(JsonSourcesTest, AddedRecordsAreNewDocumentsWhateverTheirUnid) {
  ASSERT_EQ(RunWith(R"({"print": ["UNID", "$unid"]})"), 0) << err_.str();
  const std::string unid = Printed("UNID ");
  ASSERT_EQ(unid.size(), 32u) << out_.str();
  const std::string record = "[{\"@unid\": \"" + unid + "\", \"Subject\": \"Νέο\"}]";
  ASSERT_EQ(Run("again.json", R"({"steps": [
      {"create": "KeldoSession", "as": "s"},
      {"create": "KeldoCollection", "as": "c"},
      {"call": "s.AddDocsWithJSON", "args": ["", "src.rzd", "Inline", )" + Quoted(record) + R"(, ""], "as": "once"},
      {"call": "s.AddDocsWithJSON", "args": ["", "src.rzd", "Inline", )" + Quoted(record) + R"(, ""], "as": "twice"},
      {"call": "c.AddByFormula", "args": ["", "src.rzd", "SELECT @All"], "as": "all"},
      {"create": "KeldoCollection", "as": "first"},
      {"call": "first.AddByFormula", "args": ["", "src.rzd", "SELECT Subject = \"Αρχή\""], "as": "kept"},
      {"print": ["Added", "$once", "$twice", "documents", "$all", "kept", "$kept"]}]})"),
            0)
      << err_.str() << out_.str();
  EXPECT_NE(out_.str().find("Added 1 1 documents 3 kept 1\n"), std::string::npos) << out_.str();
  const std::string_view note = MemberNote("KeldoSession", "AddDocsWithJSON");
  EXPECT_NE(note.find("new document"), std::string_view::npos) << note;
  EXPECT_EQ(note.find("updates"), std::string_view::npos) << note;
}

}  // namespace
}  // namespace vorta
