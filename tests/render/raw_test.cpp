// Horizontal rules, pass-through HTML and plain-text output.
#include <gtest/gtest.h>

#include <cstdio>

#pragma GCC diagnostic ignored "-Wmissing-field-initializers"

#include "platform/core/memory.h"
#include "platform/formula/formula.h"
#include "render_fixture.h"

namespace vorta {
namespace {

// A rule record: flags, width, height, palette index, gradient index.
std::string RuleBody(std::uint32_t flags, std::uint16_t width, std::uint16_t height, std::uint16_t index) {
  // The 32-bit flags go out low word first, as two words. With the four words after them the body
  // is 12 bytes, so a case cut to 6 bytes keeps only the flags and the width.
  return RecordList::Word(static_cast<std::uint16_t>(flags)) + RecordList::Word(static_cast<std::uint16_t>(flags >> 16)) +
         RecordList::Word(width) + RecordList::Word(height) + RecordList::Word(index) + RecordList::Word(0);
}
// A colour record: two colours of flags, red, green, blue and a pad byte.
std::string ColourBody(std::uint16_t f1, std::string rgb1, std::uint16_t f2, std::string rgb2) {
  // Each colour takes 6 bytes: a flags word, three colour bytes and the pad. Both strings must
  // hold exactly three bytes, so black is passed as std::string(3, '\0'); a literal of NULs would
  // convert to an empty string and shift the second colour.
  return RecordList::Word(f1) + rgb1 + '\0' + RecordList::Word(f2) + rgb2 + '\0';
}

class Raw : public RenderFixture {
 protected:
  // Renders one rule between two texts and returns its tag, from the first "<hr" through the next
  // '>', or an empty string when no rule was written. Each call prepares a new context, so calls
  // do not affect each other.
  std::string RenderRule(const std::string& options, const std::string& rule, const std::string& colour = "",
                         const char* kind = "HTML") {
    Prepare(options, kind);
    WriteHead(std::string(kind) == "XHTML" ? kXhtmlHead : kHtmlHead);
    RecordList r;
    r.paragraph();
    AddPab(r, Pab{.id = 1, .justify = 3});
    AddRef(r, 1);
    r.text("above");
    r.add(0xFFC9, rule);
    // The colour record has to follow its rule record directly; cases without a colour leave it
    // out altogether.
    if (!colour.empty()) r.addShort(0xD2, colour);
    r.text("below");
    EXPECT_EQ(Render(r), 0);
    const std::string html = Pending();
    // The HTML page as a whole must parse strictly. The XHTML page starts with an XML declaration,
    // which a strict HTML parse reports as an error, so it is not checked here.
    if (std::string(kind) == "HTML") Check(html);
    const std::size_t at = html.find("<hr");
    return at == std::string::npos ? "" : html.substr(at, html.find('>', at) + 1 - at);
  }
};

// Sizes shrink by 15 to pixels and lose the fraction: a width of 2880 gives 192 and a height of 72
// gives 4.8, written as 4. Flags 0x04 and 0x08 together turn a width of 50 into 50% and add
// noshade. Flag 0x01 brings in the colour, and 0x02 with it makes the gradient. Colour flags 0x01
// ignore the black in the record and take the red of palette index 2, while 0x11 uses the record's
// own bytes.
TEST_F(Raw, HorizontalRules) {
  struct Case {
    const char* options;
    std::string rule, colour;
    // The complete tag, or empty when the record must produce no rule.
    const char* tag;
  } cases[] = {
      {"StandardFontTags=Yes", RuleBody(0, 2880, 72, 0), "", "<hr align='center' width=\"192\" size=\"4\">"},
      {"", RuleBody(0, 2880, 72, 0), "", "<hr align='center' style=\"width: 192px;height: 4px;\">"},
      {"StandardFontTags=Yes", RuleBody(0x04 | 0x08, 50, 72, 0), "",
       "<hr align='center' width=\"50%\" size=\"4\" noshade='noshade'>"},
      {"", RuleBody(0x01, 1440, 30, 2), ColourBody(0x01, std::string(3, '\0'), 0, std::string(3, '\0')),
       "<hr align='center' style=\"background-color:rgb(255,0,0);width: 96px;height: 2px;\">"},
      {"", RuleBody(0x01 | 0x02, 1440, 30, 2), ColourBody(0x11, "\x10\x20\x30", 0, "\x40\x50\x60"),
       "<hr align='center' style=\"background:linear-gradient(to bottom, rgb(16,32,48), rgb(64,80,96));"
       "width: 96px;height: 2px;\">"},
      {"CSS3=rgba", RuleBody(0x01 | 0x02, 1440, 30, 2), ColourBody(0x14, std::string(3, '\0'), 0, "\x40\x50\x60"),
       "<hr align='center' style=\"background:linear-gradient(to bottom, rgba(255,255,255,.0), rgb(64,80,96));"
       "width: 96px;height: 2px;\">"},
      {"", RuleBody(0, 1440, 30, 0).substr(0, 6), "", ""},  // shorter than its fields
  };
  for (const Case& k : cases) EXPECT_EQ(RenderRule(k.options, k.rule, k.colour), k.tag) << k.options;
  EXPECT_EQ(RenderRule("", RuleBody(0, 1440, 30, 0), "", "XHTML").substr(0, 3), "<hr");
  // XHTML needs the empty element closed, so the slash must come before the '>' at which
  // RenderRule stops.
  EXPECT_NE(RenderRule("", RuleBody(0, 1440, 30, 0), "", "XHTML").find("px;\" />"), std::string::npos);
}

TEST_F(Raw, PassThroughIsRawUpToItsEnd) {
  // The second round has no end record 0xFFCD, so the pass-through is still open when the chain
  // ends.
  for (const bool ended : {true, false}) {
    Prepare("");
    WriteHead(kHtmlHead);
    RecordList r;
    r.paragraph();
    r.text("a < b");
    r.add(0xFFCC, std::string(4, '\0'));
    // The NUL is added as a character because a literal would end there. It comes out as a space
    // in the pass-through, which is why "x y" is expected below.
    r.text(std::string("<b>bold</b> x") + '\0' + "y");
    if (ended) {
      r.add(0xFFCD, std::string(4, '\0'));
      r.text(" after");
    } else {
      r.text("<i>last</i>");
    }
    EXPECT_EQ(Render(r), 0);
    const std::string html = Pending();
    // Text before the start record is escaped, while the tags after it are written as they are,
    // with nothing in between.
    EXPECT_NE(html.find("a &lt; b<b>bold</b> x y"), std::string::npos) << html;
    if (ended) {
      // The comparison is exact, so a text lost or written twice on either side of the end record
      // would show up.
      EXPECT_EQ(Check(html), "a < bbold x y after");
    } else {
      // The chain's last record is written, once.
      EXPECT_EQ(Check(html), "a < bbold x ylast");
    }
  }
  // With this option the pass-through records have no effect, and the same kind of text is escaped
  // like ordinary text.
  Prepare("SkipPassthru=Yes");
  WriteHead(kHtmlHead);
  RecordList r;
  r.add(0xFFCC, std::string(4, '\0'));
  r.text("<b>x</b>");
  r.add(0xFFCD, std::string(4, '\0'));
  EXPECT_EQ(Render(r), 0);
  EXPECT_NE(Pending().find("&lt;b&gt;x"), std::string::npos) << Pending();
}

// A formula-value hotspot: type, flags, the compiled formula's length and
// the formula after the 16-byte header.
std::string ValueHotspot(const std::string& formula, std::uint16_t type = 1, std::uint32_t flags = 0x40010) {
  MemHandle compiled = 0;
  std::uint16_t length = 0;
  EXPECT_EQ(FormulaCompile(formula.data(), static_cast<std::uint16_t>(formula.size()), nullptr, &compiled, &length,
                           nullptr),
            0);
  // These six words are 12 bytes, and the signature and length that add() puts in front make up
  // the 16-byte header.
  std::string body = RecordList::Word(type) + RecordList::Word(0) + RecordList::Word(static_cast<std::uint16_t>(flags)) +
                     RecordList::Word(static_cast<std::uint16_t>(flags >> 16)) + RecordList::Word(length) +
                     RecordList::Word(0);
  // The locked pointer is read before the unlock, and the bytes are copied into the body, so the
  // handle can be freed afterwards.
  body.append(static_cast<const char*>(MemLock(compiled)), length);
  MemUnlock(compiled);
  MemFree(compiled);
  return body;
}

TEST_F(Raw, PassthruWritesFormulaValues) {
  struct Case {
    std::string hotspot;
    const char* written;
  };
  // A list is joined with ';' and its markup stays unescaped. Types 1 and 22 both write the value.
  // Flags 0x10 lack the 0x40000 bit of the default, and type 7 is no value type, so neither writes
  // anything.
  const Case cases[] = {
      {ValueHotspot("\"<b>a</b>\" : \"c\""), "[<b>a</b>;c]"},
      {ValueHotspot("1 + 2", 22), "[3]"},
      {ValueHotspot("2.5 : 7"), "[2.5]"},
      {ValueHotspot("\"x\"", 1, 0x10), "[]"},  // not a value hotspot
      {ValueHotspot("\"x\"", 7), "[]"},
  };
  for (const Case& k : cases) {
    Prepare("");
    WriteHead(kHtmlHead);
    RecordList r;
    r.add(0xFFCC, std::string(4, '\0'));
    // The brackets mark the place of the value, so "[]" proves that nothing was written between
    // them.
    r.text("[");
    r.add(0xFFA9, k.hotspot);
    r.text("]");
    r.add(0xFFCD, std::string(4, '\0'));
    EXPECT_EQ(Render(r), 0);
    EXPECT_NE(Pending().find(k.written), std::string::npos) << k.written << "\n" << Pending();
  }
}

TEST_F(Raw, PlainText) {
  Prepare("", "Plain Text");
  // Set directly on the context, with no tab option given; the tab in the text below then becomes
  // three spaces.
  context_->preserveTabs = 3;
  RecordList r;
  r.paragraph();
  r.text(std::string("one\ttab") + '\0' + "next");
  r.paragraph();
  r.text("two");
  r.add(0x99, std::string(20, '\0'));
  // An alternate text body is its length, 9 here, then six zero bytes and the characters.
  std::string alt = RecordList::Word(9) + std::string(6, '\0') + "a.b-c d!e";
  r.add(0xFFCA, alt);
  r.paragraph();
  r.text("three");
  EXPECT_EQ(Render(r), 0);
  // Each paragraph record and the NUL give one line break. The picture shows as its alternate text
  // in brackets, keeping letters and the space but dropping the punctuation: "a.b-c d!e" becomes
  // "abc de".
  EXPECT_EQ(Pending(), "\r\none   tab\r\nnext\r\ntwo[abc de]\r\nthree");
}

// The plain pass reads the tab option itself from the run's options.
TEST_F(Raw, PlainTextTabsFollowTheOption) {
  struct Case {
    const char* options;
    const char* text;
  };
  for (const Case k : {Case{"PreserveTabs=4", "a    b"}, Case{"PreserveTabs=No", "a b"}, Case{"", "a b"},
                       Case{"PreserveTabs=2 SupportRoundtrip=Yes", "a<kbd class='DidozEvi'>  </kbd>b"}}) {
    Prepare(k.options, "Plain Text");
    RecordList r;
    // There is no paragraph record, so the output has no line break in front and can be compared
    // whole.
    r.text("a\tb");
    EXPECT_EQ(Render(r), 0);
    EXPECT_EQ(Pending(), k.text) << k.options;
  }
}

TEST_F(Raw, PlainTextReturnsAFailedFlush) {
  // Each round below writes 26 bytes, 24 of text and a line break, so the 520 bytes overflow a
  // 64-byte buffer many times and force flushes.
  Prepare("", "Plain Text", 64);
  // Opening this Linux device succeeds, but each write to it fails as if the disk were full.
  std::FILE* full = std::fopen("/dev/full", "w");
  ASSERT_NE(full, nullptr);
  // Without stdio buffering the failure appears in the write itself and not later at fclose, when
  // Render has already returned.
  std::setvbuf(full, nullptr, _IONBF, 0);
  context_->run.outputFile = full;
  RecordList r;
  for (int i = 0; i < 20; ++i) {
    r.paragraph();
    r.text("some plain text to flush");
  }
  EXPECT_NE(Render(r), 0);
  std::fclose(full);
}

TEST_F(Raw, PlainTextStaysInASingleBuffer) {
  Prepare("", "Plain Text", 0);
  // The limit of 2000 plus one byte for a terminating NUL. Assigning may move the string's
  // storage, so the output pointers are set again afterwards.
  buffer_.assign(2001, '\0');
  context_->run.outputBuffer = context_->run.outputPosition = buffer_.data();
  context_->run.outputLimit = 2000;
  RecordList r;
  // 100 rounds of 52 bytes ask for 5200, well past the limit, and there is no file to flush to.
  for (int i = 0; i < 100; ++i) {
    r.paragraph();
    r.text(std::string(50, 'p'));
  }
  EXPECT_EQ(Render(r), 263);
  EXPECT_LE(Pending().size(), 2000u);
}

}  // namespace
}  // namespace vorta

namespace vorta {
namespace {

// The anchors of the body as "href|text" lines, after a strict parse.
constexpr char kLinks[] = R"(import sys, html5lib
data = open(sys.argv[1], 'rb').read().decode('latin-1')
doc = html5lib.HTMLParser(strict=True, namespaceHTMLElements=False).parse(data)
for a in doc.iter('a'):
    print(a.get('href') + '|' + ''.join(a.itertext()))
print(''.join(doc.find('body').itertext()))
)";

class AutoLinks : public RenderFixture {
 protected:
  // Renders one text to a file, since a small capacity flushes several times and the buffer alone
  // would not hold the page. The result has one "href|text" line for each link, then the body's
  // text and a newline.
  std::string Links(const std::string& text, std::uint32_t capacity = 65406) {
    Prepare("MakeURLHotspots=Yes", "HTML", capacity);
    const std::string path = TempPath("links.html");
    std::FILE* f = std::fopen(path.c_str(), "wb");
    context_->run.outputFile = f;
    WriteHead(kHtmlHead);
    RecordList r;
    r.paragraph();
    r.text(text);
    EXPECT_EQ(Render(r), 0);
    // Closing writes out what stdio still holds, so it must come before Python reads the file.
    std::fclose(f);
    std::string out;
    EXPECT_EQ(Python(kLinks, path, &out), 0) << out << ReadFile(path);
    return out;
  }
};

TEST_F(AutoLinks, WebAndMailAddresses) {
  EXPECT_EQ(Links("see http://example.com/a?b=1&c=2 now"),
            "http://example.com/a?b=1&c=2|http://example.com/a?b=1&c=2\nsee http://example.com/a?b=1&c=2 now\n");
  // The comma directly after the address belongs to the link, and a scheme with nothing behind it
  // stays text.
  EXPECT_EQ(Links("mail mailto:ann@example.com, or http:// x"),
            "mailto:ann@example.com,|mailto:ann@example.com,\nmail mailto:ann@example.com, or http:// x\n");
  // The scheme matches in capitals too, and the link ends before the port, which follows as plain
  // text.
  EXPECT_EQ(Links("port HTTP://HOST.example:80 (x)"),
            "HTTP://HOST.example|HTTP://HOST.example\nport HTTP://HOST.example:80 (x)\n");
}

TEST_F(AutoLinks, LongAddressesAreWholeLinksOrNone) {
  // Longer than 512 bytes, written many times across flushes: each link whole.
  const std::string address = "http://example.com/" + std::string(600, 'x');
  // The address has 619 bytes, so 200 rounds make 125,000 bytes of text for a buffer of 8192.
  std::string text;
  for (int i = 0; i < 200; ++i) text += "word " + address + " ";
  std::string out = Links(text, 8192);
  std::size_t whole = 0;
  for (std::size_t at = out.find(address + "|" + address + "\n"); at != std::string::npos;
       at = out.find(address + "|" + address + "\n", at + 1))
    ++whole;
  EXPECT_EQ(whole, 200u) << out.substr(0, 300);
  // An address that cannot fit between two flushes stays text.
  const std::string huge = "http://example.com/" + std::string(3000, 'y');
  // The address has 3019 bytes, more than the whole buffer of 2048, so the result has no link
  // line, only the body's text.
  out = Links("word " + huge + " end", 2048);
  EXPECT_EQ(out, "word " + huge + " end\n");
}

}  // namespace
}  // namespace vorta
