// The document export to HTML over a stored document: each target (file,
// standard output, buffer, events, rich text), the rich-text options, the
// counts, the delimited-HTML preparation and the failures. Files are
// checked with html5lib (strict) and xmllint.
#include <gtest/gtest.h>

#include <string>

#include "export/html/html_export.h"
#include "foundation/base/named_buffers.h"
#include "richtext/chunk/runner/chunk_session.h"
#include "richtext/item/object/export_backends.h"
#include "richtext/records/chain/core/signatures.h"
#include "script/classes/error_table.h"
#include "export_fixture.h"
#include "tests/richtext/engine/picture_fixture.h"

namespace vorta {
namespace {

// Runs the HTML export over the fixture's stored note for each kind of target and judges it by
// what arrives there. Files and rich-text items go through the backend table, while buffers,
// streams and event text are requested by filling an HtmlExport or ActOnTextExport and calling the
// exporter directly. The tests share item_, whose lastStatus and errorToRaise tell how a failure
// was reported. A test that replaces Body destroys item_ and connects a new one before exporting.
class HtmlExportTest : public ExportFixture {
 protected:
  Status ToFile(const char* name, const char* kind, const std::string& options) {
    return CurrentExportBackends().exportToHTML(item_, name, kind, options.c_str(),
                                                static_cast<std::uint32_t>(options.size()), 0);
  }
  // Writes into an item of the same note instead of a file. The options go with an explicit
  // length, as in ToFile.
  Status ToItem(const char* name, const std::string& options) {
    return CurrentExportBackends().convertToHTML(item_, name, "HTML", options.c_str(),
                                                 static_cast<std::uint32_t>(options.size()), 0);
  }
  // Whether the first non-blank text of the note item is pass-through HTML.
  bool IsPassthru(const char* name) {
    // A second item object is connected to the exported field, so item_ keeps its own connection
    // to Body. A field that can't be connected, or one without non-blank text, answers false just
    // as unmarked text does.
    KeldoRTItem* out = NewItem();
    bool marked = false;
    if (ConnectItemToNote(out, note_, name, 0) == 0) {
      KeldoRTChunk* text = NewItemChunk(out, "NonBlankText 1");
      marked = text != nullptr && KeldoRTChunk::GetPropertyNumber(text, "PassthruHTML") != 0;
    }
    out->Destroy(1);
    return marked;
  }
  // The records of a note item, as (signature, length) pairs.
  std::vector<std::pair<std::uint16_t, std::uint16_t>> Records(const char* name) {
    BlockId item, value;
    std::uint16_t type = 0;
    std::uint32_t length = 0;
    std::vector<std::pair<std::uint16_t, std::uint16_t>> out;
    // A missing item gives an empty list, which no expected signature list in these tests equals.
    if (ItemInfo(note_, name, static_cast<std::uint16_t>(std::strlen(name)), &item, &type, &value, &length) != 0)
      return out;
    const auto* bytes = static_cast<const std::uint8_t*>(ValueLock(value));
    // The first record begins two bytes into the value. Each starts with a little-endian signature
    // and length, and the loop runs only while those four bytes still fit.
    for (std::uint32_t at = 2; at + 4 <= length;) {
      const std::uint16_t sig = static_cast<std::uint16_t>(bytes[at] | bytes[at + 1] << 8);
      const std::uint16_t len = static_cast<std::uint16_t>(bytes[at + 2] | bytes[at + 3] << 8);
      out.emplace_back(sig, len);
      // A zero length would keep the walk at the same offset forever.
      if (len == 0) break;
      // The length covers the header but not the padding to an even offset: a record of 11 bytes
      // is followed by one pad byte, so the next starts 12 further on.
      at += len + (len & 1);
    }
    ValueUnlock(value);
    return out;
  }
};

TEST_F(HtmlExportTest, FileInHtmlAndXhtmlWithCrLfLineEnds) {
  ASSERT_EQ(ToFile("out.html", "HTML", ""), 0);
  const std::string html = ReadFile(HostFile("out.html"));
  ASSERT_FALSE(html.empty());
  EXPECT_NE(html.find("\r\n"), std::string::npos);
  EXPECT_EQ(html.find_first_of('\n') == 0 || html[html.find('\n') - 1] == '\r', true);
  // Taking the CR out of each CR LF pair turns "a\r\nb" into "a\nb", so a CR that is still there
  // stood without a line feed.
  std::string lf = html;
  for (std::size_t at = lf.find("\r\n"); at != std::string::npos; at = lf.find("\r\n", at)) lf.erase(at, 1);
  EXPECT_EQ(lf.find('\r'), std::string::npos) << "every line feed comes as CR LF";
  // Html5Text gives back parsed text, so the ampersand is plain here, while the tests that read
  // raw markup look for "&amp;".
  EXPECT_NE(Html5Text(html).find("Second & last"), std::string::npos);
  EXPECT_EQ(item_->lastStatus, 0);

  ASSERT_EQ(ToFile("out.xhtml", "XHTML", ""), 0);
  XmlLint(ReadFile(HostFile("out.xhtml")));
}

TEST_F(HtmlExportTest, NoNameWritesExportHtmAndStdoutIsNotAFile) {
  ASSERT_EQ(ToFile("", "HTML", ""), 0);
  EXPECT_FALSE(ReadFile(HostFile("export.htm")).empty());

  ::testing::internal::CaptureStdout();
  // The name has a suffix after <STDOUT>, so the prefix alone must select standard output, and no
  // file of that name may appear.
  const Status status = ToFile("<STDOUT>.page", "HTML", "");
  const std::string printed = ::testing::internal::GetCapturedStdout();
  ASSERT_EQ(status, 0);
  EXPECT_NE(printed.find("First line"), std::string::npos);
  EXPECT_FALSE(OsFileExists("<STDOUT>.page"));
  EXPECT_NE(std::fputc(' ', stdout), EOF) << "standard output stays open";
}

TEST_F(HtmlExportTest, UnopenableFileIsLoggedWithoutScriptError) {
  // The status is returned and kept in lastStatus, but errorToRaise stays 0. A failed export to a
  // rich-text item, by contrast, sets kApiError.
  EXPECT_EQ(ToFile("/nowhere/out.html", "HTML", ""), st::kItemNotFound);
  EXPECT_EQ(item_->lastStatus, st::kItemNotFound);
  EXPECT_EQ(item_->errorToRaise, 0);
}

TEST_F(HtmlExportTest, BufferTakesTheTextEightBytesInAndCountsAreFilled) {
  std::string buffer(kHtmlExportBlock, '#');
  // The length and both counts start at values other than 0, so the zeros checked below must have
  // been written by the export.
  std::uint32_t length = 99;
  std::uint16_t attachments = 7, graphics = 7;
  HtmlExport r;
  r.item = item_;
  r.targetName = "label";
  r.outputKind = "HTML";
  r.options = "Generation=Fragment";
  r.outputBuffer = buffer.data();
  r.outputLength = &length;
  r.attachmentCount = &attachments;
  r.graphicCount = &graphics;
  ASSERT_EQ(ExportOneDocumentToHTML(r), 0);
  EXPECT_EQ(length, 0u) << "the output length is 0 when the export ends";
  EXPECT_EQ(attachments, 0);
  EXPECT_EQ(graphics, 0);
  // Reading starts after the first 8 bytes and stops at the first null. The '#' fill contains
  // none, so the export has to terminate its text itself.
  const std::string html(buffer.data() + 8);
  EXPECT_NE(html.find("Second &amp; last"), std::string::npos) << html;

  // One count pointer alone is left at 0.
  r.graphicCount = nullptr;
  // Set away from 0 again, because the first export already left 0 here.
  attachments = 5;
  ASSERT_EQ(ExportOneDocumentToHTML(r), 0);
  EXPECT_EQ(attachments, 0);
}

TEST_F(HtmlExportTest, CountsOfPicturesAndAttachmentHotspots) {
  // Two pictures and one attachment hotspot give the counts 2 and 1. No file is attached to the
  // note, so the attachment count can only come from the hotspot record.
  StoreRecords({testing::PabOf(1), testing::ParagraphStart(), testing::PabRefOf(1), testing::Picture(),
                testing::TextRunOf("a"), testing::AttachmentHotspot("notes.txt"), testing::TextRunOf("file"),
                testing::HotspotEnd(), testing::Picture()});
  item_->Destroy(1);
  item_ = NewItem();
  std::string buffer(kHtmlExportBlock, '\0');
  std::uint16_t attachments = 0, graphics = 0;
  HtmlExport r;
  r.item = item_;
  r.outputKind = "HTML";
  r.outputBuffer = buffer.data();
  r.attachmentCount = &attachments;
  r.graphicCount = &graphics;
  ExportOneDocumentToHTML(r);
  EXPECT_EQ(graphics, 2);
  EXPECT_EQ(attachments, 1);
}

TEST_F(HtmlExportTest, EventExportAppendsToTheActOnTextBuffer) {
  std::string buffer(kHtmlExportBlock, '\0');
  std::uint32_t length = 0;
  ActOnTextExport a;
  a.item = item_;
  a.outputKind = "HTML";
  a.options = "OutputToEvent='Yes' OutputAllToEvent='Yes'";
  a.outputBuffer = buffer.data();
  a.outputLength = &length;
  // Text placed in the buffer beforehand shows whether the export replaces it or adds to it.
  AppendNamedText(session(), 3, "ActOnText", "old", 0);
  ASSERT_EQ(ExportOneDocumentToActOnText(a), 0);
  std::string text(NamedBufferLength(session(), "ActOnText"), '\0');
  ReadNamedBuffer(session(), static_cast<std::uint32_t>(text.size()), "ActOnText", text.data());
  EXPECT_EQ(text.find("old"), std::string::npos) << "document 0 starts the buffer afresh";
  EXPECT_NE(text.find("First line"), std::string::npos) << text;

  // A caller's stream takes the document; the note gets no item of the
  // document number.
  std::FILE* stream = std::tmpfile();
  ASSERT_NE(stream, nullptr);
  // The copy keeps the item and output kind of the first export and swaps the buffer for the
  // stream, so the stream is its only target.
  ActOnTextExport streamed = a;
  streamed.outputBuffer = nullptr;
  streamed.outputLength = nullptr;
  streamed.openStream = stream;
  streamed.options = "";
  ASSERT_EQ(ExportDocumentToActOnText(streamed), 0);
  std::string written(4096, '\0');
  // A stream open for update must be repositioned between writing and reading, and the document is
  // read from its beginning.
  std::rewind(stream);
  written.resize(std::fread(written.data(), 1, written.size(), stream));
  std::fclose(stream);
  EXPECT_NE(written.find("Second &amp; last"), std::string::npos) << written;
  EXPECT_FALSE(ItemExists(note_, "0"));

  // Copied from the first request, which never had a stream, so clearing the buffer leaves no
  // target at all.
  ActOnTextExport none = a;
  none.outputBuffer = nullptr;
  EXPECT_EQ(ExportOneDocumentToActOnText(none), lib::kInvalid) << "no buffer and no stream: nothing happens";
}

TEST_F(HtmlExportTest, RichTextItemNeedsOverwriteWhenItExists) {
  ItemSetText(note_, "HtmlOut", "kept");
  // Without Overwrite the existing item is refused and its text stays; the refusal is also left on
  // item_ as a script error.
  EXPECT_EQ(ToItem("HtmlOut", ""), 260);
  EXPECT_EQ(item_->errorToRaise, script_error::kApiError);
  char text[16] = {};
  ItemGetText(note_, "HtmlOut", text, sizeof text);
  EXPECT_STREQ(text, "kept");

  // The item still carries the error and status of the refused call, so both are cleared before it
  // is used again.
  item_->errorToRaise = 0;
  item_->lastStatus = 0;
  ASSERT_EQ(ToItem("HtmlOut", "Overwrite='Yes' OutputToEvent='Yes' OutputAllToEvent='Yes'"), 0);
  EXPECT_TRUE(IsPassthru("HtmlOut")) << "the export's markup goes in as pass-through HTML";
}

TEST_F(HtmlExportTest, CreateRtItemNoStoresTheTextAsRecords) {
  struct Case {
    const char* what;
    const char* options;
    std::vector<std::uint16_t> signatures;
  };
  const Case cases[] = {
      {"marked", "CreateRTItem=No PassthruHTML=Yes", {SigHtmlBegin, SigTextRun, SigHtmlEnd}},
      {"PassthruHTML=No", "CreateRTItem=No PassthruHTML=No", {SigTextRun}},
      {"without PassthruHTML=", "CreateRTItem=No", {SigTextRun}},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    // Each round starts without the item, so the records read back come from this round's options
    // alone.
    ItemDelete(note_, "Raw", 3);
    ASSERT_EQ(ToItem("Raw", k.options), 0);
    std::vector<std::uint16_t> signatures;
    std::uint16_t runLength = 0;
    for (const auto& [sig, len] : Records("Raw")) {
      signatures.push_back(sig);
      if (sig == SigTextRun) runLength = len;
    }
    EXPECT_EQ(signatures, k.signatures);
    // A text run has an 8-byte header, so a greater length means that it holds text.
    EXPECT_GT(runLength, 8);
  }
}

// The HTML as the document's text item "HTML" or as its attached file; the
// text-item form writes the pieces into items of the name it is given.
TEST_F(HtmlExportTest, HtmlAsAnAttachmentAFieldOrTextItems) {
  // 18 is the length of "IncludeAsField=yes". This form runs first because the next call attaches
  // the file, after which the absence of $FILE could no longer be checked.
  ASSERT_EQ(ExportToHTMLAttachmentBackend(item_, "Übersicht.htm", "HTML", "IncludeAsField=yes", 18, 0), 0);
  char html[4096] = {};
  ItemGetText(note_, "HTML", html, sizeof html);
  EXPECT_NE(std::string(html).find("Second &amp; last"), std::string::npos) << html;
  EXPECT_FALSE(ItemExists(note_, "$FILE"));
  ASSERT_EQ(ExportToHTMLAttachmentBackend(item_, "Übersicht.htm", "HTML", "", 0, 0), 0);
  EXPECT_TRUE(ItemExists(note_, "$FILE"));
  EXPECT_EQ(ExportToHTMLAttachmentBackend(nullptr, "x.htm", "HTML", "", 0, 0), lib::kInvalid);
  const std::string events = "OutputToEvent='Yes' OutputAllToEvent='Yes'";
  ASSERT_EQ(ExportToTextItemBackend(item_, "Pieces", "HTML", events.c_str(), static_cast<std::uint32_t>(events.size()),
                                    0),
            0);
  char piece[4096] = {};
  ItemGetText(note_, "Pieces", piece, sizeof piece);
  EXPECT_NE(std::string(piece).find("<"), std::string::npos) << piece;
  // The target name must not stay behind in the chunk session once the call has returned.
  EXPECT_EQ(ChunkSessionOf(session())->exportItemName, nullptr);
  EXPECT_EQ(ExportToTextItemBackend(nullptr, "Pieces", "HTML", "", 0, 0), lib::kInvalid);
}

TEST_F(HtmlExportTest, TextBeyondTheWorkBlockFailsAndWritesNothing) {
  // 40 paragraphs of 2000 characters make 80000 characters before any markup, more than the work
  // block holds. The export to a file has no such limit, so its result must exceed 80000 bytes.
  StoreBody(std::vector<std::string>(40, std::string(2000, 'x')));
  item_->Destroy(1);
  item_ = NewItem();
  EXPECT_NE(ToItem("Raw", "CreateRTItem=No"), 0);
  EXPECT_EQ(item_->errorToRaise, script_error::kApiError);
  // The failure comes before the note is touched, so not even a partial item is left.
  EXPECT_FALSE(ItemExists(note_, "Raw"));
  // To a file the same text goes out whole.
  item_->Destroy(1);
  item_ = NewItem();
  ASSERT_EQ(ToFile("big.html", "HTML", ""), 0);
  EXPECT_GT(ReadFile(HostFile("big.html")).size(), 80000u);
}

TEST_F(HtmlExportTest, PassthruHtmlMarksTheNewItem) {
  // All three values must mark the item, whereas PassthruHTML=No leaves it a bare text run.
  for (const char* value : {"ALL", "Text", "Yes"}) {
    SCOPED_TRACE(value);
    // An item left from the previous round would be refused, since these options don't include
    // Overwrite.
    ItemDelete(note_, "Out", 3);
    const std::string options = std::string("OutputToEvent='Yes' OutputAllToEvent='Yes' PassthruHTML=") + value;
    ASSERT_EQ(ToItem("Out", options), 0);
    EXPECT_TRUE(IsPassthru("Out"));
  }
}

TEST_F(HtmlExportTest, MarkDelimitedHtmlKeepsTheItemsHighlightSettings) {
  // The delimiters sit inside a single run, but marking recognises only runs that are exactly "[<"
  // or ">]", so they must first be split off. Then "[<" becomes the start marker and "<",
  // "b>bold</b" stays as it is, and ">]" becomes ">" and the end marker, which together give the
  // markup expected below.
  StoreBody({"before [<b>bold</b>] after"});
  item_->Destroy(1);
  item_ = NewItem();
  // The pointer itself is compared afterwards, so the item must get back the same string and not
  // an equal copy.
  const char* font = item_->highlightFont;
  item_->autoMergeText = 1;
  std::string buffer(kHtmlExportBlock, '\0');
  HtmlExport r;
  r.item = item_;
  r.targetName = "x";
  r.outputKind = "HTML";
  r.options = "MarkDelimitedHTML=Yes Generation=Fragment";
  r.outputBuffer = buffer.data();
  ASSERT_EQ(ExportOneDocumentToHTML(r), 0);
  EXPECT_EQ(item_->highlightFont, font);
  EXPECT_EQ(item_->autoMergeText, 1);
  const std::string html(buffer.data() + 8);
  EXPECT_NE(html.find("<!--DelimitedStart--><b>bold</b><!--DelimitedEnd-->"), std::string::npos) << html;
}

// A MIME item whose part value is damaged: the writer's failure is the
// export's.
TEST_F(HtmlExportTest, MimeItemWithADamagedPartFails) {
  ItemDelete(note_, "Body", 4);
  ASSERT_EQ(ItemAppend(note_, 0, "Body", 4, 25, "MIME", 4), 0);
  item_->Destroy(1);
  item_ = NewMimeItem(note_, "Body");
  // Connecting succeeds in spite of the damaged value, so the failure below comes from the export.
  ASSERT_EQ(item_->isConnected, 1);
  std::string buffer(kHtmlExportBlock, '\0');
  HtmlExport r;
  r.item = item_;
  r.outputKind = "HTML";
  r.outputBuffer = buffer.data();
  EXPECT_EQ(ExportOneDocumentToHTML(r), lib::kBadValueLayout);
  EXPECT_EQ(item_->errorToRaise, script_error::kApiError);
  // HTML would begin at byte 8, and the buffer was filled with nulls, so a null there means that
  // none was written.
  EXPECT_EQ(buffer[8], '\0') << "no HTML";
}

}  // namespace
}  // namespace vorta
