// Doclinks: the link's address (web path, relative, exported file), the
// anchor with its title, broken and disabled links, doclink targets of
// hotspots, and the link icons (their sources, built-in images saved once
// or inlined). Every page parses strictly with html5lib.
#include <gtest/gtest.h>

#include <filesystem>

#include "platform/text/xlate.h"
#include "render/links/link_file_name.h"
#include "render/links/link_icons.h"
#include "render/base/render_work.h"
#include "tests/render/hotspot_records.h"

namespace vorta {
namespace {

// Replica 0x11110000:0x0000abcd; view 0x22220000:... ; note 0x55550000:...
const std::string kReplica = "11110000" "0000ABCD";
// Four 8-digit words. The second is the number the cases pass as the view, 0xBEE; the other three
// have to agree with what LinkBytes puts into the record, or every expected address here stops
// matching.
const std::string kView = "22220000" "00000BEE" "44440000" "33330001";
const std::string kNote = "55550000" "00000D0C" "77770000" "66660001";
// Ids whose every word has its low half 0, as a universal id drawn at
// random now and then has: they are present all the same.
constexpr std::uint32_t kEvenView = 0x10000, kEvenNote = 0x20000;
// Differs from kView in the second word alone, which is kEvenView (0x10000) in hex. A presence
// check that looked at just the low 16 bits would see 0 there and take the link for one without a
// view.
const std::string kEvenViewText = "22220000" "00010000" "44440000" "33330001";
const std::string kEvenNoteText = "55550000" "00020000" "77770000" "66660001";

// Lays out the body of a link record: the link bytes, then strings that each end in a NUL. With
// comment "A" and an empty server, the link is followed by the bytes 41 00 00.
std::string DocRecordBody(const std::string& link, const std::string& comment, const std::string& server,
                          const std::string& anchor) {
  // The terminators are appended as char '\0'; a "\0" string literal would append nothing and the
  // fields would run together.
  std::string b = link + comment + '\0' + server + '\0';
  // An empty anchor is left out with its terminator, so the body ends after the server's NUL
  // instead of carrying an empty third string.
  if (!anchor.empty()) b += anchor + '\0';
  return b;
}

class Doclinks : public HotspotFixture {
 protected:
  // Every link made here is in the 0xABCD replica. The view and note numbers decide its kind: both
  // set for a document, note 0 for a view, both 0 for the database.
  static RecordNode* AddInline(RecordList& r, std::uint32_t view, std::uint32_t note, const std::string& comment = "",
                               const std::string& server = "", const std::string& anchor = "") {
    return r.add(0xFF92, DocRecordBody(LinkBytes(0xABCD, view, note), comment, server, anchor));
  }
  // Where the address is written: a page of its own, a file a collection's
  // export writes, a page of a collection's package (with bare ids).
  enum class Form { kPage, kCollectionFile, kPackagePage };
  // Gets the address straight from BuildLinkFileName, with no page rendered, so a case can set the
  // output file and the collection on its own. A null file means the address is for the web.
  std::string Address(const char* options, std::uint32_t view, std::uint32_t note, std::FILE* file = nullptr,
                      Form form = Form::kPage) {
    RenderContext& c = Prepare(options);
    c.run.outputFile = file;
    int collection = 0;
    // The context keeps a pointer to a local variable here, which is why it has to be cleared
    // again before this function returns.
    if (form != Form::kPage) c.run.exportCollection = &collection;
    // A package page is marked by this flag on top of the collection; a collection file has the
    // collection alone.
    if (form == Form::kPackagePage) c.flags5 |= rf5::kEpubPage;
    std::string out;
    // Held in a named string because the words are read through a pointer into its bytes.
    const std::string link = LinkBytes(0xABCD, view, note);
    std::uint32_t fileLink = 0;
    BuildLinkFileName(ReadLinkWords(reinterpret_cast<const std::uint8_t*>(link.data())), &out, kLinkFileNameKind,
                      c.dialect, &c, &fileLink, form == Form::kPackagePage ? 1 : 0);
    // The context outlives this call, while the file belongs to the caller and the collection
    // number is a local, so neither pointer may stay behind.
    c.run.outputFile = nullptr;
    c.run.exportCollection = nullptr;
    return out;
  }
};

TEST_F(Doclinks, LinkFileNames) {
  // One temporary file serves all cases that export. Address only hands the pointer on, so it must
  // stay open until the loop is done.
  std::FILE* file = std::tmpfile();
  struct Case {
    const char* what;
    const char* options;
    std::uint32_t view, note;
    bool toFile;
    std::string address;
    Form form = Form::kPage;
  };
  // Zero numbers choose the shape of the address: view 0xBEE with note 0 ends in ?OpenView, both 0
  // leave just the database, and view 0 with a note puts a plain "0" where the view's id would be.
  // The exported forms drop the path and keep the note's id with the configured extension.
  const Case cases[] = {
      {"document, web", "", 0xBEE, 0xD0C, false, "__" + kReplica + ".rzd/" + kView + "/" + kNote + "?OpenDocument"},
      {"database, own open text", "OpenDatabaseString=?Open", 0, 0, false, "__" + kReplica + ".rzd?Open"},
      {"view, web", "", 0xBEE, 0, false, "__" + kReplica + ".rzd/" + kView + "?OpenView"},
      {"document without a view, web", "", 0, 0xD0C, false, "__" + kReplica + ".rzd/0/" + kNote + "?OpenDocument"},
      {"exported file, relative", "Extension=.htm DoclinksRelative=Yes", 0xBEE, 0xD0C, true, kNote + ".htm"},
      {"even ids: document, web", "", kEvenView, kEvenNote, false,
       "__" + kReplica + ".rzd/" + kEvenViewText + "/" + kEvenNoteText + "?OpenDocument"},
      {"even ids: view, web", "", kEvenView, 0, false, "__" + kReplica + ".rzd/" + kEvenViewText + "?OpenView"},
      {"even ids: exported file, relative", "Extension=.htm DoclinksRelative=Yes", kEvenView, kEvenNote, true,
       kEvenNoteText + ".htm"},
      {"even ids: collection's HTML file", "Extension=.html", kEvenView, kEvenNote, true, kEvenNoteText + ".html",
       Form::kCollectionFile},
      {"even ids: collection's MHT file", "Extension=.mht", kEvenView, kEvenNote, true, kEvenNoteText + ".mht",
       Form::kCollectionFile},
      {"even ids: collection's EML file", "Extension=.eml", kEvenView, kEvenNote, true, kEvenNoteText + ".eml",
       Form::kCollectionFile},
      {"even ids: package page", "Extension=.xhtml", kEvenView, kEvenNote, false, kEvenNoteText + ".xhtml",
       Form::kPackagePage},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    EXPECT_EQ(Address(k.options, k.view, k.note, k.toFile ? file : nullptr, k.form), k.address);
  }
  std::fclose(file);
}

TEST_F(Doclinks, AnchorsOfTheLinkRecords) {
  struct Case {
    const char* what;
    const char* options;
    std::string body;  // of a 0xFF92 record
    Expected anchor;
    Expected img;
  };
  // On a page the address has a leading slash, which the bare result of BuildLinkFileName in
  // LinkFileNames does not have.
  const std::string web = "/__" + kReplica + ".rzd/" + kView + "/" + kNote + "?OpenDocument";
  // In the anchor, spaces become underscores and quotes %22, so Part 2 "b" gives #Part_2_%22b%22.
  // Of the server name CN=Alpha/O=Beta just Alpha reaches the path, after the configured URL
  // directory. The literal with \x9F is split before its "e" because a hex escape would otherwise
  // take that letter as another digit.
  const Case cases[] = {
      {"plain document link", "", DocRecordBody(LinkBytes(0xABCD, 0xBEE, 0xD0C), "A comment", "", ""),
       {"a", {{"href", web}, {"!title", ""}}},
       {"img", {{"src", "/icons/doclink.gif"}, {"!alt", ""}}}},
      {"accessible form keeps the comment", "WAICompliant=Yes",
       DocRecordBody(LinkBytes(0xABCD, 0xBEE, 0xD0C), "Say \"hi\" & go", "", ""),
       {"a", {{"href", web}, {"title", "Say \"hi\" & go"}, {"style", "text-decoration:none;"}}},
       {"img", {{"alt", "doclink icon"}}}},
      // The anchor is part of the address: what a URL cannot hold is
      // percent-encoded, beyond ASCII from UTF-8.
      {"anchor", "", DocRecordBody(LinkBytes(0xABCD, 0xBEE, 0xD0C), "", "", "Part 2 \"b\""),
       {"a", {{"href", web + "#Part_2_%22b%22"}}},
       {"img", {{"src", "/icons/textlink.gif"}}}},
      {"anchor beyond ASCII", "", DocRecordBody(LinkBytes(0xABCD, 0xBEE, 0xD0C), "", "", ToPlatform("Gr\xC3\xB6\xC3\x9F" "e")),
       {"a", {{"href", web + "#Gr%C3%B6%C3%9Fe"}}},
       {"img", {{"src", "/icons/textlink.gif"}}}},
      {"server hint", "LinkURLDirectory=http://srv/",
       DocRecordBody(LinkBytes(0xABCD, 0xBEE, 0xD0C), "", "CN=Alpha/O=Beta", ""),
       {"a", {{"href", "http://srv/Alpha/__" + kReplica + ".rzd/" + kView + "/" + kNote + "?OpenDocument"}}},
       {"img", {}}},
      {"document link with even ids", "", DocRecordBody(LinkBytes(0xABCD, kEvenView, kEvenNote), "", "", ""),
       {"a", {{"href", "/__" + kReplica + ".rzd/" + kEvenViewText + "/" + kEvenNoteText + "?OpenDocument"}}},
       {"img", {{"src", "/icons/doclink.gif"}}}},
      {"database link", "", DocRecordBody(LinkBytes(0xABCD, 0, 0), "", "", ""),
       {"a", {{"href", "/__" + kReplica + ".rzd?OpenDatabase"}}},
       {"img", {{"src", "/icons/doclink.gif"}}}},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    Prepare(k.options);
    RecordList r;
    r.text("see ");
    r.add(0xFF92, k.body);
    r.text(" then");
    // The two spaces come from the text on either side of the link; the icon itself adds no text.
    EXPECT_EQ(RenderPage(r, {k.anchor, k.img}), "see  then");
  }
}

TEST_F(Doclinks, BrokenAndDisabledLinks) {
  struct Case {
    const char* what;
    const char* options;
    std::vector<Expected> want;
  };
  const Case cases[] = {
      {"broken", "", {{"a", {{"href", "/"}}}, {"img", {{"src", "/icons/actn116.gif"}}}}},
      {"broken, own URL", "BrokenLinkURL=/gone.html WAICompliant=Yes",
       {{"a", {{"href", "/gone.html"}}}, {"img", {{"alt", "Broken link icon"}}}}},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    Prepare(k.options);
    // The record added below holds index 7 and two NUL-terminated strings. Their length is given
    // as 4 because a std::string built from the bare literal would stop at the first NUL.
    RecordList r;
    // An index past a link table the rendered note does not have.
    r.add(0xFF91, RecordList::Word(7) + std::string("c\0s\0", 4));
    EXPECT_EQ(RenderPage(r, k.want), "");
  }
  // With doclinks disabled the icon is still expected, but without an anchor around it.
  Prepare("DisableDoclinks=Yes");
  RecordList r;
  r.add(0xFF92, DocRecordBody(LinkBytes(0xABCD, 0xBEE, 0xD0C), "", "", ""));
  std::string html;
  RenderPage(r, {{"!a", {}}, {"img", {{"src", "/icons/doclink.gif"}}}}, &html);
}

TEST_F(Doclinks, DoclinkTargetsOfHotspots) {
  const std::string web = "/__" + kReplica + ".rzd/" + kView + "/" + kNote + "?OpenDocument";
  struct Case {
    const char* what;
    const char* options;
    std::vector<Expected> want;
  };
  const Case cases[] = {
      {"target after the link", "", {{"a", {{"href", web}, {"target", "_blank"}, {"class", "go"}}}, {"!img", {}}}},
      {"disabled", "DisableDoclinks=Yes", {{"!a", {}}, {"!img", {}}}},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    Prepare(k.options);
    RecordList r;
    // The order of records matters: the hotspot opens first, the link record inside it supplies
    // the href, and the frame and attribute records then add target and class to that same anchor.
    // The hotspot's own text stands in for the icon, so no image is expected.
    AddHotspot(r, 0xFFAD, 11, 0x1, "");
    r.add(0xFF92, DocRecordBody(LinkBytes(0xABCD, 0xBEE, 0xD0C), "", "", ""));
    AddFrame(r, "_blank");
    AddAttributes(r, {"", "go", "", "", "", ""});
    r.text("linked text");
    AddEnd(r);
    r.text(" after");
    EXPECT_EQ(RenderPage(r, k.want), "linked text after");
  }
  // A target record of a document link inside a third-form hotspot.
  Prepare("");
  // Here the link bytes sit inside a target record, behind a fixed header of numbers and ten zero
  // bytes, and no separate 0xFF92 record is added.
  RecordList r;
  AddHotspot(r, 0xFF7E, 0, 0, "");
  std::string target = Long(2) + RecordList::Word(2) + RecordList::Word(0) + RecordList::Word(0) +
                       RecordList::Word(0) + RecordList::Word(0) + std::string(10, '\0') +
                       LinkBytes(0xABCD, 0xBEE, 0xD0C);
  r.add(0xFFF6, target);
  r.text("via target");
  AddEnd(r, 0xAE);
  EXPECT_EQ(RenderPage(r, {{"a", {{"href", web}}}}), "via target");
}

TEST_F(Doclinks, IconSources) {
  struct Case {
    const char* what;
    const char* options;
    std::uint32_t mime;
    std::uint32_t view, note;
    const char* source;  // prefix of the src, or of the bare cid
  };
  const Case cases[] = {
      {"inline doclink", "DataImages=2000", 0, 0xBEE, 0xD0C, "data:image/gif;base64,R0lGODlh"},
      {"inline view link", "DataImages=2000", 0, 0xBEE, 0, "data:image/gif;base64,R0lGODlh"},
      {"anchor link keeps its path", "DataImages=2000", 0, 0xBEE, 0xD0C, "/icons/textlink.gif"},
      {"MIME part", "", 1, 0xBEE, 0xD0C, "cid:_a_doclink"},
      {"setting", "DoclinkGraphic=/img/d.png", 0, 0xBEE, 0xD0C, "/img/d.png"},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    RenderContext& c = Prepare(k.options);
    c.mimeMode = k.mime;
    RecordList r;
    // The case's name decides whether the record gets an anchor, so renaming a case to add or drop
    // the word "anchor" changes what is tested.
    const bool anchor = std::string(k.what).find("anchor") != std::string::npos;
    AddInline(r, k.view, k.note, "", "", anchor ? "a" : "");
    WriteHead(kHtmlHead);
    ASSERT_EQ(Render(r), 0);
    const std::string html = Pending();
    // The search for the source starts at the image tag, so an equal string earlier in the page
    // cannot satisfy it. Searching for a prefix avoids spelling out a whole data URL.
    const std::size_t img = html.find("<img ");
    ASSERT_NE(img, std::string::npos) << html;
    EXPECT_NE(html.find(k.source, img), std::string::npos) << html;
    CheckPage(html, {});
  }
}

TEST_F(Doclinks, BuiltInIconsAreSavedOncePerRun) {
  const std::string dir = TempPath("icons_dir");
  // Files left by an interrupted run would make the existence checks below pass without anything
  // being saved.
  std::filesystem::remove_all(dir);
  Prepare("LocalZuzuduSymbols=Yes ImageDirectory=" + dir);
  RecordList r;
  for (int i = 0; i < 3; ++i) AddInline(r, 0xBEE, 0xD0C);
  AddInline(r, 0xBEE, 0);
  std::string html;
  RenderPage(r, {{"a", {}}, {"a", {}}, {"a", {}}, {"a", {}},
                 {"img", {{"src", "icons/doclink.gif"}}}, {"img", {{"src", "icons/doclink.gif"}}},
                 {"img", {{"src", "icons/doclink.gif"}}}, {"img", {{"src", "icons/viewlink.gif"}}}},
             &html);
  EXPECT_TRUE(std::filesystem::exists(dir + "/icons/doclink.gif"));
  EXPECT_TRUE(std::filesystem::exists(dir + "/icons/viewlink.gif"));
  EXPECT_EQ(context_->run.linkIconEmitted[2], 1u);
  // Saved once: a file removed after the first save is not written again.
  std::filesystem::remove(dir + "/icons/doclink.gif");
  // The second pass goes on with the same context, without another Prepare, because the record of
  // what was already saved has to carry over from the first rendering.
  RecordList again;
  AddInline(again, 0xBEE, 0xD0C);
  context_->run.currentRecord = again.first();
  context_->run.lastRecord = again.last();
  ProcessXMLStream(context_.get(), 0, 0, 1);
  // The link was rendered again, yet the deleted file stays away.
  EXPECT_FALSE(std::filesystem::exists(dir + "/icons/doclink.gif"));
  std::filesystem::remove_all(dir);
}

TEST_F(Doclinks, IconFileThatCannotBeWrittenGoesInline) {
  // A regular file stands where a directory is needed, so the "/sub" below it cannot be created
  // and saving the icon has to fail.
  const std::string blocker = TempPath("not_a_dir");
  WriteFile(blocker, "x");
  Prepare("LocalZuzuduSymbols=Yes Capsule=1 ImageDirectory=" + blocker + "/sub");
  RecordList r;
  AddInline(r, 0xBEE, 0xD0C);
  std::string html;
  RenderPage(r, {{"img", {}}}, &html);
  EXPECT_NE(html.find("src=\"data:image/gif;base64,"), std::string::npos) << html;
  std::filesystem::remove(blocker);
}

TEST_F(Doclinks, LabelsOfTheAccessibleForm) {
  struct Case {
    LinkIconKind kind;
    const char* source;
    const char* label;
  };
  // A source naming dblink wins over the kind: kBroken with /pics/dblink.png is labelled as a
  // database link, while with /pics/other.png the kind decides. With nothing chosen the label
  // falls back to the doclink one.
  const Case cases[] = {
      {LinkIconKind::kDatabase, "/x.gif", "database link icon"},
      {LinkIconKind::kBroken, "/pics/dblink.png", "database link icon"},
      {LinkIconKind::kBroken, "/pics/other.png", "Broken link icon"},
      {LinkIconKind::kNone, "", "doclink icon"},
  };
  for (const Case& k : cases) {
    RenderContext& c = Prepare("");
    LinkIconChoice choice;
    choice.kind = k.kind;
    choice.source = k.source;
    choice.chosen = k.kind != LinkIconKind::kNone;
    WriteLinkIconTag(&c, true, choice, "");
    EXPECT_NE(Pending().find(std::string("alt=\"") + k.label + "\""), std::string::npos) << Pending();
  }
}

}  // namespace
}  // namespace vorta
