/*
 * Checks the three output sinks, main, attributes and style, which share one OutputSinks object
 * and each have a write position. Writes go to the position and move it to the new end, and a
 * write that does not fit returns kBufferTooSmall. Main output uses a buffer supplied by the
 * caller, which must be set before use and can be emptied by a flush routine when full. The tag
 * writers build on the main sink.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>

#include "foundation/base/sinks.h"

namespace vorta {
namespace {

struct Sinks : ::testing::Test {
  std::unique_ptr<OutputSinks> s = std::make_unique<OutputSinks>();
  char main[64] = {};
  void SetUp() override { SetMainOutput(*s, main, sizeof main); }
  // Reads up to the write position instead of the first NUL, so a wrong position shows up as wrong
  // text.
  std::string Main() const { return std::string(s->mainBuffer, s->mainPos); }
};

TEST_F(Sinks, ResetClearsWithinTheSink) {
  std::memset(s->attributes, 'x', sizeof s->attributes);
  ResetOutputSink(*s, sink::kAttributes, 0);
  EXPECT_EQ(s->attributes[0], '\0');
  EXPECT_EQ(s->attributes[1], 'x');
  // A count beyond the sink is ignored rather than cut down to its size, which is why the byte at
  // index 1 keeps its "x".
  ResetOutputSink(*s, sink::kAttributes, 5000);  // beyond the sink: only the NUL
  EXPECT_EQ(s->attributes[1], 'x');
  ResetOutputSink(*s, sink::kAttributes, 100);
  EXPECT_EQ(s->attributes[99], '\0');
  EXPECT_EQ(s->attributes[100], 'x');
  std::memset(main, 'y', sizeof main);
  ResetOutputSink(*s, sink::kMain, 1000);  // beyond the main buffer handed in
  EXPECT_EQ(main[0], '\0');
  EXPECT_EQ(main[1], 'y');
  EXPECT_EQ(s->mainPos, main);
}

TEST_F(Sinks, WritesMoveThePosition) {
  EXPECT_EQ(SinkPrintf(*s, sink::kStyle, "color:%s;", "red"), 0);
  EXPECT_EQ(SinkAppendText(*s, sink::kStyle, "width:5px"), 0);
  EXPECT_STREQ(s->style, "color:red;width:5px");
  EXPECT_EQ(s->stylePos, s->style + std::strlen(s->style));
  // Append goes after text found at a moved-back position; copy overwrites.
  s->stylePos = s->style + 6;
  // The position is moved back to 6, just behind "color:". Append looks for the end of the text
  // from there, whereas the copy below writes at 6 itself and its NUL cuts off the old tail.
  EXPECT_EQ(SinkAppendText(*s, sink::kStyle, "!"), 0);
  EXPECT_STREQ(s->style, "color:red;width:5px!");
  s->stylePos = s->style + 6;
  EXPECT_EQ(SinkCopyText(*s, sink::kStyle, "blue"), 0);
  EXPECT_STREQ(s->style, "color:blue");
  EXPECT_EQ(SinkCopyText(*s, sink::kStyle, nullptr), 0);
  // A sink number other than 1 to 3 leaves every sink unchanged.
  EXPECT_EQ(SinkCopyText(*s, 4, "x"), 0);
  EXPECT_EQ(SinkPrintf(*s, 0, "x"), 0);
  EXPECT_STREQ(s->style, "color:blue");
  EXPECT_EQ(s->attributes[0], '\0');
  EXPECT_EQ(Main(), "");
}

TEST_F(Sinks, FullSinksFailWithoutOverrun) {
  // One byte of the sink is needed for the NUL, so kSinkSize - 1 characters are the most it takes.
  std::string big(kSinkSize - 1, 'a');
  EXPECT_EQ(SinkCopyText(*s, sink::kAttributes, big.c_str()), 0);  // exactly fills it
  EXPECT_EQ(SinkAppendText(*s, sink::kAttributes, "b"), st::kBufferTooSmall);
  EXPECT_EQ(SinkPrintf(*s, sink::kAttributes, "%d", 7), st::kBufferTooSmall);
  EXPECT_EQ(std::strlen(s->attributes), kSinkSize - 1);
  ResetOutputSink(*s, sink::kAttributes, 0);
  std::string over(kSinkSize, 'a');
  EXPECT_EQ(SinkPrintf(*s, sink::kAttributes, "%s", over.c_str()), st::kBufferTooSmall);
  EXPECT_EQ(s->attributes[0], '\0');  // nothing of a failed write stays
  EXPECT_EQ(s->attributePos, s->attributes);

  std::string fits(sizeof main - 1, 'm');
  EXPECT_EQ(SinkCopyText(*s, sink::kMain, fits.c_str()), 0);
  EXPECT_EQ(WriteEndTag(*s, "p"), st::kBufferTooSmall);  // no flush routine
  EXPECT_EQ(Main(), fits);
}

// Hands the pending text on and then rewinds the position. Without the rewind the buffer would
// still be full when the write is tried again.
Status Flush(OutputSinks* sinks, void* context) {
  auto* out = static_cast<std::string*>(context);
  out->append(sinks->mainBuffer, sinks->mainPos);
  sinks->mainPos = sinks->mainBuffer;
  *sinks->mainPos = '\0';
  return 0;
}

TEST_F(Sinks, MainOutputFlushesWhenFull) {
  std::string flushed;
  s->flush = Flush;
  s->flushContext = &flushed;
  // Each cell is 11 characters, so five of them (55) fit in the 64 bytes and the sixth forces a
  // flush.
  for (int i = 0; i < 20; ++i) ASSERT_EQ(SinkPrintf(*s, sink::kMain, "<td>%02d</td>", i), 0);
  // The last cells are still in the buffer, since a flush happens only when a write lacks room.
  // They must be added by hand.
  flushed += Main();
  std::string want;
  for (int i = 0; i < 20; ++i) want += "<td>" + std::string(i < 10 ? "0" : "") + std::to_string(i) + "</td>";
  EXPECT_EQ(flushed, want);
  // A text larger than the whole buffer still fails after the flush.
  std::string huge(100, 'h');
  EXPECT_EQ(SinkAppendText(*s, sink::kMain, huge.c_str()), st::kBufferTooSmall);
}

TEST_F(Sinks, StartAndEndTags) {
  s->markupDialect = dialect::kXhtml;
  // The last argument marks an element without content: it adds the "/" in XHTML and changes
  // nothing in HTML. An empty or null style writes no style attribute.
  EXPECT_EQ(WriteStartTagWithStyle(*s, "img", "src=\"a.gif\"", "", 1), 0);
  EXPECT_EQ(Main(), "<img src=\"a.gif\"/>");
  ResetOutputSink(*s, sink::kMain, 0);
  s->markupDialect = dialect::kHtml;
  EXPECT_EQ(WriteStartTagWithStyle(*s, "img", "src=\"a.gif\"", nullptr, 1), 0);
  EXPECT_EQ(Main(), "<img src=\"a.gif\">");
  ResetOutputSink(*s, sink::kMain, 0);
  EXPECT_EQ(WriteStartTagWithStyle(*s, "div", "", "color:red", 0), 0);
  EXPECT_EQ(Main(), "<div style=\"color:red\">");
  ResetOutputSink(*s, sink::kMain, 0);
  // Without a tag name nothing is written, even though attributes and a style are given, and the
  // call still returns 0.
  EXPECT_EQ(WriteStartTagWithStyle(*s, "", "a", "b", 0), 0);
  EXPECT_EQ(WriteEndTag(*s, ""), 0);
  EXPECT_EQ(WriteEndTag(*s, nullptr), 0);
  EXPECT_EQ(Main(), "");
  EXPECT_EQ(WriteEndTag(*s, "b"), 0);
  EXPECT_EQ(Main(), "</b>");
}

}  // namespace
}  // namespace vorta
