#include <gtest/gtest.h>

#include "render/loop/tag_stack.h"
#include "render_fixture.h"

namespace vorta {
namespace {

class TagStack : public RenderFixture {
 protected:
  void Push(std::initializer_list<const char*> names) {
    for (const char* n : names) ASSERT_EQ(PushTag(context_.get(), 0, n), 0);
  }
};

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
  EXPECT_EQ(CloseOpenTags(context_.get(), 0, "*", CloseRequest{true}), 0u);
}

TEST_F(TagStack, LineBreaksFollowBlockClosersOnlyInTheOutput) {
  Prepare("AddNewlines=CRLF");
  Push({"</div>", "</span>"});
  std::string text;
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
  EXPECT_EQ(CloseOpenTags(context_.get(), 0, "</p>", CloseRequest{true, false, false, true}), 0u);
  Push({"</ul>", "</td>", "</li>"});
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
  PushOpenTag(context_.get(), 0, "</div>", 7);
  PushOpenTag(context_.get(), 0, "</div>", 0);
  Push({longText.c_str()});
  EXPECT_EQ(GetOpenTagValue(context_.get(), 0, "</div>", false), 7);
  EXPECT_EQ(GetOpenTagValue(context_.get(), 0, "</div>", true), 0);
  EXPECT_EQ(IsTagOpen(context_.get(), 0, longText.c_str(), true), 1u);
  std::string text;
  CloseTagsAbove(context_.get(), 0, nullptr, &text);
  EXPECT_EQ(text, longText + "</div></div>");
}

TEST_F(TagStack, AutoLinkIsAlwaysCompleted) {
  // The address text stands escaped in the href and is repeated as it is.
  for (const std::string& address : {std::string("a&amp;b"), std::string(600, 'x')}) {
    Prepare("");
    RenderWork* w = RunWork(context_.get());
    WriteHead("<a href=\"");
    w->pendingLinkStart = context_->run.outputPosition;
    WriteHead(address);
    CloseAutoLink(context_.get());
    EXPECT_EQ(Pending(), "<a href=\"" + address + "\">" + address + "</a>");
    EXPECT_EQ(w->pendingLinkStart, nullptr);
  }
}

}  // namespace
}  // namespace vorta
