// Fixture items rendered through the record loop: the HTML parses with
// html5lib in strict mode, the XHTML validates with xmllint against the
// W3C DTDs, and the text that comes out is the item's text.
#include <gtest/gtest.h>

#include "platform/os/os_file.h"
#include "platform/text/platform_set.h"
#include "platform/text/xlate.h"
#include "render/base/tag_stack.h"
#include "render/base/output_text.h"
#include "render_fixture.h"

namespace vorta {
namespace {

// Builds small record lists, renders them and checks both the markup and the text a parser gets
// back from it. A test calls Prepare first, then sets extra fields in context_->run, writes a head
// where it wants a whole page, and only then renders. Pending returns what is in the buffer, so
// tests that send text to a file or a callback collect it there. Check parses a page and returns
// its text for comparison with the input.
class Loop : public RenderFixture {
 protected:
  // A paragraph per text, each text in the given font.
  static void Paragraphs(RecordList* records, const std::vector<std::string>& texts, std::uint8_t face = 1,
                         std::uint8_t attrs = 0, std::uint8_t colour = 0, std::uint8_t size = 10) {
    for (const std::string& t : texts) {
      records->paragraph();
      records->text(ToPlatform(t), face, attrs, colour, size);
    }
  }
};

TEST_F(Loop, FontsColoursAndAttributes) {
  Prepare("");
  WriteHead(kHtmlHead);
  RecordList r;
  r.paragraph();
  r.text("plain ");
  // The three attribute bits come out in different places: bold and italic as tags, underline in
  // the span's style.
  r.text("styled", 0, 0x01 | 0x02 | 0x04, 2, 14);
  r.text(" small", 1, 0x10, 0, 10);
  r.paragraph();
  r.text("red", 1, 0, 2, 10);
  ASSERT_EQ(Render(r), 0);
  const std::string html = Pending();
  EXPECT_NE(html.find("<span style=\"font-size:14pt; color:"), std::string::npos) << html;
  EXPECT_NE(html.find("text-decoration:underline; font-family: Arial;\"><b><i>styled</i></b></span>"),
            std::string::npos)
      << html;
  EXPECT_NE(html.find("<sup> small</sup>"), std::string::npos) << html;
  EXPECT_EQ(html.substr(html.size() - 14), "</body></html>");
  // The paragraph break adds no character to the extracted text, so "small" and "red" meet.
  EXPECT_EQ(Check(html), "plain styled smallred");
}

TEST_F(Loop, FontTagForm) {
  Prepare("StandardFontTags=Yes");
  WriteHead(kHtmlHead);
  RecordList r;
  r.text("big", 1, 0x01, 2, 14);
  ASSERT_EQ(Render(r), 0);
  const std::string html = Pending();
  EXPECT_NE(html.find("<font color='"), std::string::npos) << html;
  EXPECT_NE(html.find(" size='4'><b>big</b></font>"), std::string::npos) << html;
  Check(html);
}

TEST_F(Loop, SpecialCharactersByOutputSet) {
  const std::string text = "\xE2\x82\xAC \xE2\x84\xA2 \xE4\xB8\xAD\xE6\x96\x87 & < > \" \xC3\xA9";
  // The euro sign shows the three forms: by name, by number as 8364 (0x20AC), and as the raw bytes
  // E2 82 AC when the output is UTF-8. The Chinese characters go out by number even in the first
  // row.
  struct Case {
    const char* options;
    const char* encoding;
    const char* fragment;
  } cases[] = {
      {"", "latin-1", "&euro; &trade; &#20013;&#25991; &amp; &lt; &gt; &quot; &eacute;"},
      {"UseXMLEntities=Yes", "latin-1", "&#8364; &#8482; &#20013;&#25991;"},
      {"Charset=UTF-8 UseXMLEntities=Yes", "utf-8", "\xE2\x82\xAC \xE2\x84\xA2 \xE4\xB8\xAD\xE6\x96\x87"},
  };
  for (const Case& c : cases) {
    Prepare(c.options);
    WriteHead(kHtmlHead);
    RecordList r;
    r.text(ToPlatform(text));
    ASSERT_EQ(Render(r), 0);
    EXPECT_NE(Pending().find(c.fragment), std::string::npos) << c.options << ": " << Pending();
    EXPECT_EQ(Check(Pending(), c.encoding), text) << c.options;
  }
}

TEST_F(Loop, SymbolFace) {
  Prepare("ReplaceWingdings=Yes");
  WriteHead(kHtmlHead);
  RecordList r;
  r.text("abg", 3);
  ASSERT_EQ(Render(r), 0);
  EXPECT_NE(Pending().find("&alpha;&beta;&gamma;"), std::string::npos) << Pending();
  EXPECT_EQ(Check(Pending()), "\xCE\xB1\xCE\xB2\xCE\xB3");
}

// A font's markup is made once per run and written again for each text run
// in it: what making it set for the text (a symbol face's characters) must
// hold for every run in that font and for none in another.
TEST_F(Loop, RepeatedFontsKeepTheirSymbolFace) {
  for (const char* form : {"", "StandardFontTags=Yes "}) {
    const std::string options = std::string(form) + "ReplaceWingdings=Yes";
    Prepare(options.c_str());
    WriteHead(kHtmlHead);
    RecordList r;
    for (const std::uint8_t face : {3, 1, 3, 1, 3}) {
      r.paragraph();
      r.text("abg", face);
      r.text("abg", face, 0x01);
    }
    ASSERT_EQ(Render(r), 0);
    const std::string html = Pending();
    std::size_t symbols = 0;
    for (std::size_t at = html.find("&alpha;&beta;&gamma;"); at != std::string::npos;
         at = html.find("&alpha;&beta;&gamma;", at + 1))
      ++symbols;
    // Three of the five paragraphs use face 3 and each holds a plain and a bold run, so 3 x 2 = 6
    // Greek texts; more would mean the mapping leaked into face 1.
    EXPECT_EQ(symbols, 6u) << options << ": " << html;
    const std::string greek = "\xCE\xB1\xCE\xB2\xCE\xB3" + std::string("\xCE\xB1\xCE\xB2\xCE\xB3");
    EXPECT_EQ(Check(html), greek + "abgabg" + greek + "abgabg" + greek) << options;
  }
}

TEST_F(Loop, TabsAndSpaces) {
  // With tab stops every 4 columns, "ab" needs two en spaces to reach column 4. After "abc" the
  // gap would be a single one, and the tab goes on to column 8 instead, which takes five. For
  // spaces, a single one inside text stays plain in face 0 but is made non-breaking in face 4;
  // doubled and trailing ones are made non-breaking in face 0 too.
  struct Case {
    const char* options;
    const char* text;
    std::uint8_t face;
    const char* html;
  } cases[] = {
      {"PreserveSpaces=Yes", "a b  c ", 0, "a b&nbsp;&nbsp;c&nbsp;"},
      {"PreserveSpaces=Yes", "a b", 4, "a&nbsp;b"},
      {"PreserveTabs=4", "ab\tc", 0, "ab&#8194;&#8194;c"},
      {"PreserveTabs=4", "abc\td", 0, "abc&#8194;&#8194;&#8194;&#8194;&#8194;d"},
      {"PreserveTabs=4", "\tx", 0, "&#8194;&#8194;&#8194;&#8194;x"},
      {"PreserveTabs=2 SupportRoundtrip=Yes", "\tx", 0, "<kbd class='DidozEvi'>&#819;&#819;</kbd>x"},
      {"", "a\tb", 0, "a b"},
  };
  for (const Case& c : cases) {
    Prepare(c.options);
    WriteHead(kHtmlHead);
    RecordList r;
    r.text(c.text, c.face);
    ASSERT_EQ(Render(r), 0);
    EXPECT_NE(Pending().find(c.html), std::string::npos) << c.options << " " << c.text << ": " << Pending();
    Check(Pending());
  }
}

TEST_F(Loop, XhtmlValidates) {
  Prepare("", "XHTML 1.0 Transitional");
  WriteHead(kXhtmlHead);
  RecordList r;
  Paragraphs(&r, {"first & second", "caf\xC3\xA9 \xE2\x82\xAC"});
  Paragraphs(&r, {"bold"}, 1, 0x01, 2, 12);
  // The length is given because a plain literal would end at the null: 4 + 1 + 5 = 10 characters.
  // The null becomes the line break tag looked for below.
  r.text(std::string("line\0break", 10));
  r.paragraph();
  ASSERT_EQ(Render(r), 0);
  const std::string path = TempPath("page.xhtml");
  WriteFile(path, Pending());
  // With --nonet the DTDs have to be found on the machine. xmllint exits with a non-zero status
  // when the page is not valid, which is what the check below reads.
  const std::string command = "xmllint --noout --nonet --loaddtd --valid " + path + " 2>&1";
  EXPECT_EQ(std::system(command.c_str()), 0) << Pending();
  EXPECT_NE(Pending().find("<br />"), std::string::npos);
}

TEST_F(Loop, GroupsAndEmptyRuns) {
  Prepare("");
  WriteHead(kHtmlHead);
  RecordList r;
  r.begin(0xFF85);
  r.text("in group");
  r.end(0xFF85);
  r.begin(0x1234);
  r.end(0x1234);
  r.text("");
  r.text(" after");
  ASSERT_EQ(Render(r), 0);
  EXPECT_EQ(Check(Pending()), "in group after");
}

TEST_F(Loop, LargeItemAcrossFlushesToFile) {
  Prepare("");
  const std::string path = TempPath("large.html");
  std::FILE* f = nullptr;
  ASSERT_EQ(OsOpenFile(path, "w", &f), 0);
  // Set before the head is written, so that the head goes to the file with the rest.
  context_->run.outputFile = f;
  WriteHead(kHtmlHead);
  RecordList r;
  std::string expected;
  for (int i = 0; i < 3000; ++i) {
    const std::string t = "Paragraph " + std::to_string(i) + " with <markup> & text " + std::string(60, 'x') + "\n";
    Paragraphs(&r, {t}, static_cast<std::uint8_t>(i % 3), static_cast<std::uint8_t>(i % 2), 0, 10);
    expected += t;
  }
  ASSERT_EQ(Render(r), 0);
  std::fclose(f);
  const std::string disk = ReadFile(path);
  // The 3000 texts hold 289,890 characters, and escaping the two angle brackets and the ampersand
  // adds 10 to each, so a complete file is past 300,000 even before its tags.
  EXPECT_GT(disk.size(), 300000u);
  // The first line feed must follow a carriage return. A file with no line end fails too, since
  // npos + 1 wraps to 0.
  EXPECT_EQ(disk.find("\n"), disk.find("\r\n") + 1);
  std::string out;
  const std::string script = std::string(kHtmlText);
  WriteFile(path + ".lf", [&] {
    std::string s = disk;
    std::string t;
    // Drops the carriage return of each CR LF pair and keeps a lone one, so the parsed text can
    // equal the expected lines, which end in a line feed.
    for (std::size_t i = 0; i < s.size(); ++i)
      if (!(s[i] == '\r' && i + 1 < s.size() && s[i + 1] == '\n')) t += s[i];
    return t;
  }());
  ASSERT_EQ(Python(script, path + ".lf latin-1", &out), 0) << out.substr(0, 500);
  EXPECT_EQ(out, expected);
}

TEST_F(Loop, SingleBufferStopsNearItsLimit) {
  Prepare("", "HTML", 0);
  // One byte past the limit of 20000. The 500 paragraphs of 100 characters need at least 50,000,
  // so the run has to stop early.
  buffer_.assign(20001, '\0');
  context_->run.outputBuffer = context_->run.outputPosition = buffer_.data();
  context_->run.outputLimit = 20000;
  RecordList r;
  for (int i = 0; i < 500; ++i) Paragraphs(&r, {std::string(100, 'y')});
  EXPECT_EQ(Render(r), 263);
  EXPECT_LE(Pending().size(), 20000u);
}

// A handler that fails ends the walk; its status is logged and kept, and
// what was written before it is delivered. Here a field of a passthrough
// run whose record target is missing.
std::string g_delivered;
// Appends by the given length and keeps what earlier calls brought, so a test has to clear
// g_delivered first.
Status Deliver(RenderContext*, const char* text, std::uint32_t length) {
  g_delivered.append(text, length);
  return 0;
}

TEST_F(Loop, PendingHandlersEndTheWalkAndAreKept) {
  Prepare("");
  WriteHead(kHtmlHead);
  RecordList r;
  r.text("before");
  r.begin(0xFF8A);
  r.add(0xFF8A, std::string(36, '\0'));
  r.end(0xFF8A);
  r.text("after");
  g_delivered.clear();
  context_->run.passthruOperation = 2;
  context_->run.writePassthru = Deliver;
  EXPECT_EQ(Render(r), 0);
  EXPECT_NE(context_->run.work, nullptr);
  // Render still answers 0 here; a caller that wants to know of the handler's failure has to look
  // at this status.
  EXPECT_NE(context_->run.work->handlerStatus, 0);
  EXPECT_EQ(Check(g_delivered), "before");
}

TEST_F(Loop, ClosingRunWritesOnlyTheClosingText) {
  Prepare("");
  context_->run.closingText = "<!-- end -->";
  RecordList r;
  r.text("never");
  // Run mode 2 skips the records: the text run is absent from the output, and as no head was
  // written the closing text stands alone.
  ASSERT_EQ(Render(r, 2), 0);
  EXPECT_EQ(Pending(), "<!-- end -->");
}

// A flush that fails during the walk is the run's result, whether or not a
// final flush follows and however deep the walk was when it failed.
TEST_F(Loop, FailedFlushDuringTheWalkIsReturned) {
  struct Case {
    std::uint32_t runMode;
    bool nested;
  };
  for (const Case& k : {Case{0, false}, Case{1, false}, Case{0, true}, Case{1, true}}) {
    SCOPED_TRACE(std::to_string(k.runMode) + (k.nested ? " nested" : " flat"));
    Prepare("");
    std::FILE* f = std::fopen("/dev/full", "w");
    ASSERT_NE(f, nullptr);
    // Writes to /dev/full fail for lack of space. Without a stdio buffer the failure shows at the
    // write itself rather than at a later flush or fclose.
    std::setvbuf(f, nullptr, _IONBF, 0);
    context_->run.outputFile = f;
    WriteHead(kHtmlHead);
    RecordList r;
    // The enclosing group puts the paragraphs one level deeper, so the failure has to travel out
    // through that level.
    if (k.nested) r.begin(0x1234);
    for (int i = 0; i < 3000; ++i) Paragraphs(&r, {std::string(100, 'p')});
    if (k.nested) r.end(0x1234);
    r.text("after");
    EXPECT_EQ(Render(r, k.runMode), st::kIoError);
    std::fclose(f);
  }
}

// An event target that refuses a delivery: the final flush keeps its text
// in the buffer and succeeds, yet text was lost.
TEST_F(Loop, RefusedEventDeliveryIsReturned) {
  // Static because the callbacks below are plain function pointers and can't capture; hence the
  // reset in each round.
  static int calls;
  static std::string delivered;
  for (const bool refuse : {false, true}) {
    SCOPED_TRACE(refuse);
    calls = 0;
    delivered.clear();
    Prepare("");
    context_->flags1 |= rf1::kOutputToEvent;
    context_->run.raiseActOnText = refuse ? +[](RenderContext*, const char* text, std::uint32_t n) -> Status {
      // Only the first delivery is refused. Later ones succeed, so the run has to remember the
      // early failure to return it.
      if (calls++ == 0) return st::kIoError;
      delivered.append(text, n);
      return 0;
    }
                                          : +[](RenderContext*, const char* text, std::uint32_t n) -> Status {
      ++calls;
      delivered.append(text, n);
      return 0;
    };
    RecordList r;
    for (int i = 0; i < 3000; ++i) Paragraphs(&r, {std::string(100, 'e')});
    EXPECT_EQ(Render(r), refuse ? st::kIoError : 0);
    EXPECT_GE(calls, 1);
    if (!refuse) {
      // 3000 x 100 characters make 300,000; the tail may still be in the buffer, so both parts are
      // added.
      EXPECT_GE(delivered.size() + Pending().size(), 300000u);
    }
  }
}

}  // namespace
}  // namespace vorta
