// Behaviours a script reaches on a stored note, through the host: a Remove
// takes the attachments of what it removes out of the note, and the item's
// ClientPreference chooses what the colour word Green means.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <cstring>
#include <string>
#include <vector>

#include "platform/core/settings.h"
#include "platform/store/content/attach.h"
#include "platform/store/core/db.h"
#include "platform/store/core/item.h"
#include "platform/store/core/note.h"
#include "platform/text/xlate.h"
#include "tests/support/attachment_names.h"
#include "tests/support/run_command.h"
#include "tests/tools/host_fixture.h"

namespace vorta {
namespace {

namespace fs = std::filesystem;

class ItemBehavioursTest : public HostRunTest {
 protected:
  void SetUp() override {
    HostRunTest::SetUp();
    fs::create_directories(dir_ / "data");
  }
  void WriteData(const std::string& name, const std::string& text) {
    std::ofstream(dir_ / "data" / name, std::ios::binary) << text;
  }
  // The file names of the note's attachments, read from the store.
  std::set<std::string> Attachments(const char* db, const std::string& id) {
    std::set<std::string> names;
    SetDataDirectory((dir_ / "data").string());
    DbHandle handle = 0;
    EXPECT_EQ(DbOpen(db, &handle), 0);
    NoteHandle note = 0;
    EXPECT_EQ(NoteOpen(handle, static_cast<NoteId>(std::stoul(id)), 0, &note), 0) << id;
    for (const std::string& name : test_support::AttachmentFileNames(note)) names.insert(FromPlatform(name));
    NoteClose(note);
    DbClose(handle);
    return names;
  }
};

// Two attachments in a Body; the chunk removed names one of them by its
// place, so only that one leaves the note with its hotspot.
TEST_F(ItemBehavioursTest, RemoveTakesTheAttachmentsOfWhatItRemovesOutOfTheNote) {
  const std::string first = "Prüfbericht Ελλάδα.txt", second = "报告 Отчёт 😀.csv";
  WriteData("a.txt", "Grüße aus München\n");
  WriteData("b.csv", "Город;数量\nМосква;3\n");
  struct Case {
    const char* removed;           // the chunk removed
    std::set<std::string> staying;  // the attachments the note keeps
    const char* textLeft;          // a text the Body keeps
  };
  const Case cases[] = {
      {"File 1", {second}, "Anhang: "},
      {"File 2", {first}, "Anhang: "},
      {"Everything", {}, ""},
  };
  for (const Case& c : cases) {
    const std::string script = R"({"steps": [
      {"document": {"db": "remove.rzd", "create": true, "items": {"Subject": "Anhänge"}}, "as": "doc"},
      {"create": "KeldoRTItem", "as": "item"},
      {"call": "item.ConnectBackend", "args": ["$doc", "Body", true]},
      {"call": "item.DefineChunk", "args": ["Everything"], "as": "all"},
      {"call": "all.AppendText", "args": ["Anhang: "]},
      {"call": "all.AppendFileAttachment", "args": ["a.txt", )" + Quoted(first) + R"(]},
      {"call": "all.AppendText", "args": [" und "]},
      {"call": "all.AppendFileAttachment", "args": ["b.csv", )" + Quoted(second) + R"(]},
      {"call": "item.Save"},
      {"save": "doc", "as": "id"},
      {"call": "item.DefineChunk", "args": [")" + std::string(c.removed) + R"("], "as": "gone"},
      {"call": "gone.Remove"},
      {"call": "item.Save"},
      {"save": "doc"},
      {"call": "item.GetAsText", "as": "text"},
      {"print": ["Id:", "$id"]},
      {"print": ["Text:", "$text"]}
    ]})";
    ASSERT_EQ(Run("remove.json", script), 0) << c.removed << err_.str() << out_.str();
    const std::string id = Printed("Id: ");
    ASSERT_FALSE(id.empty()) << out_.str();
    EXPECT_EQ(Attachments("remove.rzd", id), c.staying) << c.removed;
    EXPECT_NE(Printed("Text: ").find(c.textLeft), std::string::npos) << c.removed << out_.str();
  }
}

// The word Green in a font: the item's own setting decides, client names
// (index 3, #00ff00) unless the preference names the web (index 9, #008000).
TEST_F(ItemBehavioursTest, ClientPreferenceChoosesTheColourNames) {
  struct Case {
    const char* preference;  // null: not set
    const char* shown;       // ClientPreference read back
    const char* color;       // the colour of the text written in "GREEN"
  };
  const Case cases[] = {
      {nullptr, "Raziz", "#00ff00"},
      {"Web", "Web", "#008000"},
      {"Webbrowser", "Web", "#008000"},
      {"Raziz", "Raziz", "#00ff00"},
      {"Grün", "Raziz", "#00ff00"},
  };
  for (const Case& c : cases) {
    std::string steps = R"({"steps": [
      {"document": {"db": "colors.rzd", "create": true, "items": {"Subject": "Farben"}}, "as": "doc"},
      {"create": "KeldoRTItem", "as": "item"},
      {"call": "item.ConnectBackend", "args": ["$doc", "Body", true]},)";
    if (c.preference != nullptr)
      steps += R"({"set": "item.ClientPreference", "value": )" + Quoted(c.preference) + "},";
    steps += R"(
      {"call": "item.DefineChunk", "args": ["Everything"], "as": "all"},
      {"call": "all.AppendText", "args": ["Grünes Ελληνικά 😀", "GREEN"]},
      {"call": "item.DefineChunk", "args": ["Text 2"], "as": "run"},
      {"get": "run.FontColor", "as": "color"},
      {"get": "item.ClientPreference", "as": "preference"},
      {"print": ["Color:", "$color"]},
      {"print": ["Preference:", "$preference"]}
    ]})";
    ASSERT_EQ(Run("colors.json", steps), 0) << err_.str() << out_.str();
    EXPECT_EQ(Printed("Color: "), c.color) << (c.preference != nullptr ? c.preference : "(not set)") << out_.str();
    EXPECT_EQ(Printed("Preference: "), c.shown);
  }
}

// The last item to run an operation decides for the whole process: two
// items of different preferences each read Green their own way.
TEST_F(ItemBehavioursTest, EachItemsOperationsReadColoursByItsOwnPreference) {
  const std::string script = R"({"steps": [
      {"document": {"db": "colors.rzd", "create": true, "items": {"Subject": "Zwei"}}, "as": "doc"},
      {"create": "KeldoRTItem", "as": "web"},
      {"call": "web.ConnectBackend", "args": ["$doc", "WebBody", true]},
      {"set": "web.ClientPreference", "value": "Web"},
      {"create": "KeldoRTItem", "as": "client"},
      {"call": "client.ConnectBackend", "args": ["$doc", "ClientBody", true]},
      {"call": "web.DefineChunk", "args": ["Everything"], "as": "w"},
      {"call": "w.AppendText", "args": ["Web", "GREEN"]},
      {"call": "client.DefineChunk", "args": ["Everything"], "as": "c"},
      {"call": "c.AppendText", "args": ["Client", "GREEN"]},
      {"call": "web.DefineChunk", "args": ["Text 'Web' 1"], "as": "wr"},
      {"get": "wr.FontColor", "as": "wc"},
      {"call": "client.DefineChunk", "args": ["Text 'Client' 1"], "as": "cr"},
      {"get": "cr.FontColor", "as": "cc"},
      {"print": ["Web:", "$wc"]},
      {"print": ["Client:", "$cc"]}
    ]})";
  ASSERT_EQ(Run("two.json", script), 0) << err_.str() << out_.str();
  EXPECT_EQ(Printed("Web: "), "#008000") << out_.str();
  EXPECT_EQ(Printed("Client: "), "#00ff00") << out_.str();
}

// The types of the note's items named `name`, in order.
std::vector<std::uint16_t> ItemTypes(const fs::path& data, const char* db, const std::string& id, const char* name) {
  std::vector<std::uint16_t> types;
  SetDataDirectory(data.string());
  DbHandle handle = 0;
  EXPECT_EQ(DbOpen(db, &handle), 0);
  NoteHandle note = 0;
  EXPECT_EQ(NoteOpen(handle, static_cast<NoteId>(std::stoul(id)), 0, &note), 0) << id;
  const auto length = static_cast<std::uint16_t>(std::strlen(name));
  BlockId item;
  std::uint16_t type = 0;
  for (Status s = ItemInfo(note, name, length, &item, &type, nullptr, nullptr); s == 0;
       s = ItemInfoNext(note, item, name, length, &item, &type, nullptr, nullptr))
    types.push_back(type);
  NoteClose(note);
  DbClose(handle);
  return types;
}

// The text of a reading as its reader sees it: html5lib for a page, the
// text itself otherwise.
std::string ReadText(const std::string& out) {
  if (out.find("<html") == std::string::npos) return out;
  const fs::path page = fs::temp_directory_path() / ("vorta-page-" + std::to_string(::getpid()) + ".html");
  std::ofstream(page, std::ios::binary) << out;
  std::string text;
  EXPECT_EQ(test_support::RunCommand("/usr/bin/python3 -c \"import sys,html5lib; d=html5lib.parse(open(sys.argv[1],"
                                     "'rb').read(), namespaceHTMLElements=False); "
                                     "sys.stdout.buffer.write(''.join(d.find('body').itertext()).encode())\" '" +
                                         page.string() + "'",
                                     &text),
            0)
      << text;
  fs::remove(page);
  return text;
}

constexpr char kAlternative[] =
    "From: Jürgen <juergen@example.com>\r\n"
    "To: Ελένη <eleni@example.com>\r\n"
    "Subject: =?UTF-8?B?R3LDvMOfZQ==?=\r\n"
    "MIME-Version: 1.0\r\n"
    "Content-Type: multipart/mixed; boundary=\"outer\"\r\n\r\n"
    "--outer\r\n"
    "Content-Type: multipart/alternative; boundary=\"inner\"\r\n\r\n"
    "--inner\r\n"
    "Content-Type: text/plain; charset=utf-8\r\nContent-Transfer-Encoding: 8bit\r\n\r\n"
    "Grüße, Привет, 你好 😀\r\n"
    "--inner\r\n"
    "Content-Type: text/html; charset=utf-8\r\nContent-Transfer-Encoding: 8bit\r\n\r\n"
    "<p>Grüße, <b>Привет</b>, 你好 😀</p>\r\n"
    "--inner--\r\n"
    "--outer\r\n"
    "Content-Type: text/plain; charset=utf-8; name=\"notiz.txt\"\r\n"
    "Content-Disposition: attachment; filename=\"notiz.txt\"\r\n\r\n"
    "Anhang ΑΒΓ\r\n"
    "--outer--\r\n";
constexpr char kHtmlAlone[] =
    "From: Jürgen <juergen@example.com>\r\n"
    "Subject: HTML\r\n"
    "MIME-Version: 1.0\r\n"
    "Content-Type: text/html; charset=utf-8\r\nContent-Transfer-Encoding: 8bit\r\n\r\n"
    "<p>Grüße, <i>مرحبا</i>, 你好 😀</p>\r\n";

// Rendering a Body connected in MIME form, reading its text or a chunk's
// properties, read the message as rich text; the note's MIME part items
// are stored again unchanged by the next Save. An edit converts the
// message, and the Save stores the rich text.
TEST_F(ItemBehavioursTest, ReadingAMimeBodyLeavesItsPartsStored) {
  WriteData("alternative.eml", kAlternative);
  WriteData("alone.eml", kHtmlAlone);
  struct Case {
    const char* message;
    const char* read;    // the calls that read the Body
    const char* expect;  // a text the reading gives
    bool edits = false;  // the calls change the Body
  };
  const Case cases[] = {
      {"alternative.eml", R"({"call": "all.GenerateHTML", "args": ["", "HTML", ""], "as": "out"})", "Привет"},
      {"alone.eml", R"({"call": "all.GenerateHTML", "args": ["", "HTML", ""], "as": "out"})", "مرحبا"},
      {"alone.eml", R"({"call": "item.GetAsText", "args": [""], "as": "out"})", "مرحبا"},
      {"alternative.eml", R"({"get": "all.UnformattedText", "as": "out"})", "Привет"},
      {"alone.eml", R"({"get": "all.Text", "as": "out"})", "Grüße"},
      {"alternative.eml", R"({"get": "all.Exists", "as": "out"}, {"get": "all.TextLen", "as": "out"},
        {"call": "all.GetUnformattedText", "args": [""], "as": "out"})", "你好 😀"},
      {"alternative.eml", R"({"call": "item.DefineChunk", "args": ["Paragraph 1"], "as": "one"},
        {"get": "one.FontFace", "as": "face"}, {"get": "one.Text", "as": "out"})", "Grüße"},
      {"alternative.eml", R"({"create": "KeldoRTItem", "as": "other"},
        {"call": "other.ConnectBackend", "args": ["$doc", "Copy", true]},
        {"call": "other.DefineChunk", "args": ["Everything"], "as": "copy"},
        {"call": "copy.AppendRTChunk", "args": ["$all"]}, {"call": "other.Save"},
        {"call": "other.GetAsText", "args": [""], "as": "out"})", "Привет"},
      {"alternative.eml", R"({"call": "all.AppendText", "args": [" Ende Ωμέγα"]},
        {"get": "all.UnformattedText", "as": "out"})", "Ende Ωμέγα", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.message) + " " + c.read);
    const std::string script = std::string(R"({"steps": [
      {"document": {"db": "mime.rzd", "create": true, "items": {"Form": "Memo"}}, "as": "doc"},
      {"create": "KeldoRTItem", "as": "item"},
      {"call": "item.CreateMimeBackend", "args": ["$doc", "Body", true, ")") + c.message + R"("]},
      {"save": "doc", "as": "id"},
      {"print": ["Id:", "$id"]},
      {"call": "item.DefineChunk", "args": ["Everything"], "as": "all"},
      )" + c.read + R"(,
      {"print": ["BEGIN out"]}, {"print": ["$out"]}, {"print": ["END out"]},
      {"call": "item.Save"},
      {"save": "doc"}
    ]})";
    const std::string id = [&] {
      // The parts as the import stored them, before anything read them.
      const std::string before = R"({"steps": [
        {"document": {"db": "mime.rzd", "create": true, "items": {"Form": "Memo"}}, "as": "doc"},
        {"create": "KeldoRTItem", "as": "item"},
        {"call": "item.CreateMimeBackend", "args": ["$doc", "Body", true, ")" + std::string(c.message) + R"("]},
        {"save": "doc", "as": "id"},
        {"print": ["Id:", "$id"]}]})";
      EXPECT_EQ(Run("before.json", before), 0) << err_.str();
      return Printed("Id: ");
    }();
    const std::vector<std::uint16_t> stored = ItemTypes(dir_ / "data", "mime.rzd", id, "Body");
    ASSERT_FALSE(stored.empty());
    for (const std::uint16_t type : stored) EXPECT_EQ(type, 25) << "every part is a MIME part item";

    ASSERT_EQ(Run("read.json", script), 0) << err_.str() << out_.str();
    EXPECT_NE(ReadText(Between("out")).find(c.expect), std::string::npos) << out_.str();
    const std::vector<std::uint16_t> saved = ItemTypes(dir_ / "data", "mime.rzd", Printed("Id: "), "Body");
    if (!c.edits) {
      EXPECT_EQ(saved, stored);
      continue;
    }
    ASSERT_FALSE(saved.empty());
    for (const std::uint16_t type : saved) EXPECT_EQ(type, 1) << "the edited Body is stored as rich text";
  }
}

}  // namespace
}  // namespace vorta
