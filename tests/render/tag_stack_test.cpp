/*
 * Exercises the stack of closing texts that a render context keeps for its open tags. Entries are
 * the literal closers, such as "</p>", and popping one writes it to the pending output or into a
 * string the caller passes. A test calls Prepare for a fresh context, pushes closers from the
 * outermost inwards, then closes by name, down to a mark or completely, and compares the return
 * value with Pending(). Stack 0 is the main one, and the counts behind IsInlineTagOpen follow it
 * alone. The last test covers the automatic link, which is completed from the output buffer and
 * not from the stack.
 */
#include <gtest/gtest.h>

#include "render/base/tag_stack.h"
#include "render_fixture.h"

namespace vorta {
namespace {

class TagStack : public RenderFixture {
 protected:
  // The last name given ends up on top and is therefore written first. A failed ASSERT in here
  // leaves just this helper, so the calling test carries on with a shorter stack.
  void Push(std::initializer_list<const char*> names) {
    for (const char* n : names) ASSERT_EQ(PushTag(context_.get(), 0, n), 0);
  }
};

// With "</span>" on top of "</p>", closing "</p>" has to write "</span></p>". A third flag leaves
// the named closer out of the text. The second flag decides what an absent name does: set, "</li>"
// closes nothing and returns 0; clear, the whole stack is closed, just as with "*".
TEST_F(TagStack, ClosesByName) {
  struct Case {
    const char* name;
    CloseRequest request;
    std::uint32_t result;
    const char* written;
    bool divStays;
  } cases[] = {
      {"</p>", {true, true}, 1, "</span></p>", true},
      {"</p>", {true, true, true}, 1, "</span>", true},
      {"</li>", {true, true}, 0, "", true},
      {"</li>", {true, false}, 1, "</span></p></div>", false},
      {"*", {true, false}, 1, "</span></p></div>", false},
  };
  for (const Case& c : cases) {
    Prepare("");
    Push({"</div>", "</p>", "</span>"});
    EXPECT_EQ(CloseOpenTags(context_.get(), 0, c.name, c.request), c.result) << c.name;
    EXPECT_EQ(Pending(), c.written) << c.name;
    EXPECT_EQ(IsTagOpen(context_.get(), 0, "</div>", false) != 0, c.divStays) << c.name;
  }
  Prepare("");
  // Nothing was pushed after this Prepare, so even closing everything reports 0.
  EXPECT_EQ(CloseOpenTags(context_.get(), 0, "*", CloseRequest{true}), 0u);
}

TEST_F(TagStack, LineBreaksFollowBlockClosersOnlyInTheOutput) {
  Prepare("AddNewlines=CRLF");
  Push({"</div>", "</span>"});
  std::string text;
  // Text collected in a string gets no line break although CRLF is configured, and the pending
  // output stays empty. The same close to the output below ends in "\r\n" after "</div>", with
  // none after "</span>".
  EXPECT_EQ(CloseTagsTo(context_.get(), 0, "</div>", CloseRequest{true, true}, &text), 1u);
  EXPECT_EQ(text, "</span></div>");
  EXPECT_EQ(Pending(), "");
  Push({"</div>", "</span>"});
  CloseOpenTags(context_.get(), 0, "</div>", CloseRequest{true, true});
  EXPECT_EQ(Pending(), "</span></div>\r\n");
}

TEST_F(TagStack, ScopesRefuseClosesOutsideTheCell) {
  Prepare("");
  EXPECT_EQ(CloseOpenTags(context_.get(), 0, "</td>", CloseRequest{true, false, false, true}), 0u);
  Push({"</p>"});
  // "</p>" is open here, yet the fourth flag refuses it because no cell closer is on the stack.
  EXPECT_EQ(CloseOpenTags(context_.get(), 0, "</p>", CloseRequest{true, false, false, true}), 0u);
  Push({"</ul>", "</td>", "</li>"});
  // From the top the stack reads "</li>", "</td>", "</ul>", "</p>". The cell stands between the
  // top and "</ul>", so the fifth flag refuses the close and nothing is written.
  EXPECT_EQ(CloseOpenTags(context_.get(), 0, "</ul>", CloseRequest{true, false, false, false, true}), 0u);
  EXPECT_EQ(Pending(), "");
  EXPECT_EQ(IsTagOpenInScope(context_.get(), 0, "</li>", "</td>", nullptr, nullptr), 1u);
  EXPECT_EQ(IsTagOpenInScope(context_.get(), 0, "</ul>", "</td>", nullptr, nullptr), 0u);
  // The scoped test with a barrier named: the same answer; without one, 0.
  EXPECT_EQ(IsTagOpenInScopeOf(context_.get(), 0, "</li>", "</td>", nullptr), 1u);
  EXPECT_EQ(IsTagOpenInScopeOf(context_.get(), 0, "</ul>", "</td>", nullptr), 0u);
  EXPECT_EQ(IsTagOpenInScopeOf(context_.get(), 0, "</li>", nullptr, nullptr), 0u);
}

TEST_F(TagStack, WholeClosingTextsAndValues) {
  Prepare("");
  const std::string longText = "</span></div></td></tr></table>";
  // Two entries with equal text but values 7 and 0, so the answers below show which one was read:
  // the final argument true gives the upper one's 0, false the lower one's 7.
  PushOpenTag(context_.get(), 0, "</div>", 7);
  PushOpenTag(context_.get(), 0, "</div>", 0);
  Push({longText.c_str()});
  EXPECT_EQ(GetOpenTagValue(context_.get(), 0, "</div>", false), 7);
  EXPECT_EQ(GetOpenTagValue(context_.get(), 0, "</div>", true), 0);
  EXPECT_EQ(IsTagOpen(context_.get(), 0, longText.c_str(), true), 1u);
  std::string text;
  // A null mark empties the stack. The long text comes out first, as the single entry it was
  // pushed as.
  CloseTagsAbove(context_.get(), 0, nullptr, &text);
  EXPECT_EQ(text, longText + "</div></div>");
}

// The inline closings are answered from counts the pushes and pops keep:
// each must be found under other entries, stay found while a second copy
// is left, and be gone after every way of popping it.
TEST_F(TagStack, InlineClosingsAreFoundUntilEveryCopyIsPopped) {
  using enum InlineTag;
  const struct {
    InlineTag tag;
    const char* text;
  } inline_[] = {{kSpan, "</span>"}, {kFont, "</font>"}, {kStrong, "</strong>"}, {kBold, "</b>"},
                 {kEm, "</em>"},     {kItalic, "</i>"},  {kUnderline, "</u>"},    {kS, "</s>"},
                 {kStrike, "</strike>"}, {kSup, "</sup>"}, {kSub, "</sub>"},      {kAnchor, "</a>"}};
  enum class Pop { kByName, kAbove, kAll };
  for (const auto& t : inline_) {
    ASSERT_EQ(InlineClosing(t.tag), t.text);
    for (const Pop pop : {Pop::kByName, Pop::kAbove, Pop::kAll}) {
      Prepare("");
      // Taken before the pushes, so that closing above this mark removes exactly what this round
      // adds.
      const OpenTagEntry* mark = RunWork(context_.get())->tags[0];
      Push({t.text, "</div>", t.text, "</p>"});
      EXPECT_EQ(IsTagOpen(context_.get(), 0, t.text, false), 1u) << t.text;
      // "</p>" lies over the upper copy and "</div>" over the lower one. The first close by name
      // pops "</p>" and the upper copy, leaving the lower copy under "</div>".
      EXPECT_TRUE(IsInlineTagOpen(context_.get(), t.tag)) << t.text;
      // One copy popped: the one below still counts.
      ASSERT_EQ(CloseOpenTags(context_.get(), 0, t.text, kWriteFound), 1u) << t.text;
      EXPECT_TRUE(IsInlineTagOpen(context_.get(), t.tag)) << t.text;
      if (pop == Pop::kByName) {
        ASSERT_EQ(CloseOpenTags(context_.get(), 0, t.text, kWriteFound), 1u);
      }
      if (pop == Pop::kAbove) CloseTagsAbove(context_.get(), 0, mark, nullptr);
      if (pop == Pop::kAll) CloseOpenTags(context_.get(), 0, kCloseAll, CloseRequest{true});
      EXPECT_EQ(IsTagOpen(context_.get(), 0, t.text, false), 0u) << t.text;
      EXPECT_FALSE(IsInlineTagOpen(context_.get(), t.tag)) << t.text;
      EXPECT_EQ(CloseOpenTags(context_.get(), 0, t.text, kWriteFound), 0u) << t.text;
      // The second stack is not the main one.
      ASSERT_EQ(PushTag(context_.get(), 1, t.text), 0);
      EXPECT_FALSE(IsInlineTagOpen(context_.get(), t.tag)) << t.text;
      EXPECT_EQ(IsTagOpen(context_.get(), 1, t.text, false), 1u) << t.text;
    }
  }
  // Texts near an inline closing are walked for, and never counted as one.
  Prepare("");
  // Near misses by a longer name or by letter case: "</B>" must not be counted as "</b>", nor
  // "</spans>" as "</span>".
  Push({"</bdi>", "</spans>", "</B>", "</strongs>"});
  for (const char* near : {"</bdi>", "</spans>", "</B>", "</strongs>"})
    EXPECT_EQ(IsTagOpen(context_.get(), 0, near, false), 1u) << near;
  for (const auto& t : inline_) EXPECT_FALSE(IsInlineTagOpen(context_.get(), t.tag)) << t.text;
}

TEST_F(TagStack, AutoLinkIsAlwaysCompleted) {
  // The address text stands escaped in the href and is repeated as it is.
  for (const std::string& address : {std::string("a&amp;b"), std::string(600, 'x')}) {
    Prepare("");
    RenderWork* w = RunWork(context_.get());
    WriteHead("<a href=\"");
    // Has to be noted after the href is opened and before the address is written, since
    // CloseAutoLink repeats what stands between this position and the end of the output. "a&amp;b"
    // must not be escaped a second time.
    w->pendingLinkStart = context_->run.outputPosition;
    WriteHead(address);
    CloseAutoLink(context_.get());
    EXPECT_EQ(Pending(), "<a href=\"" + address + "\">" + address + "</a>");
    EXPECT_EQ(w->pendingLinkStart, nullptr);
  }
}

}  // namespace
}  // namespace vorta
