/*
 * Drives the rich text chunk's methods by JSON-RPC requests and checks three results of each: the
 * reply's code, the error or status left on the chunk, and the body text. Call and Run send a
 * whole request, while Face goes straight to the dispatcher, past the checks made on a request.
 * The tests start from a body of "abcd", and calls within one test work on the same chunk, so each
 * expected text includes the changes made before it. Refused calls are followed by a look at the
 * body to prove that nothing was written.
 */
#include <cjson/cJSON.h>
#include <gtest/gtest.h>

#include <string>

#include "foundation/base/member_ids.h"
#include "json/chunk_faces.h"
#include "platform/core/settings.h"
#include "platform/store/core/item.h"
#include "richtext/chunk/runner/chunk_session.h"
#include "script/classes/error_table.h"
#include "tests/json/json_fixture.h"

namespace vorta::testing {
namespace {

class FacesTest : public JsonRpcTest {
 protected:
  // Runs a face directly; the chunk keeps its ErrorCode and Status.
  std::int32_t Face(std::uint32_t id, const char* params) {
    // The parsed tree is owned here and lives until the dispatcher has returned; the dispatcher
    // gets a plain pointer to it.
    const JsonPtr parsed = ParseJson(params);
    EXPECT_NE(parsed, nullptr) << params;
    return JSONDispatchRTChunkMethod(session(), item_, chunk_, id, parsed.get());
  }
};

TEST_F(FacesTest, AppendAndInsertTextPlaceTheText) {
  EXPECT_EQ(Call("rtc.AppendText", "[\"END\"]"), 0);
  EXPECT_EQ(Call("rtc.InsertText", "[\"START\"]"), 0);
  EXPECT_EQ(Body(), "STARTabcdEND");
  // Inserting in front must not leave the chunk in that mode, or a later append would land at the
  // wrong end.
  EXPECT_EQ(chunk_->appendMode, kAppendAfter);
}

// Texts that are missing, empty or named run nothing and are no error.
TEST_F(FacesTest, AppendTextWithoutTextDoesNothing) {
  // No text at all is a missing argument.
  EXPECT_EQ(Call("rtc.AppendText", "[]"), rpc::kInvalidParams);
  // Leaving out "params" counts the same as an empty array for this method.
  EXPECT_EQ(CodeOf(Run("{\"method\":\"rtc.AppendText\",\"id\":1}").get()), rpc::kInvalidParams);
  for (const char* params : {"[\"\"]", "{\"Text\": \"named\"}", "[null]"}) {
    EXPECT_EQ(Call("rtc.AppendText", params), 0) << params;
    EXPECT_EQ(chunk_->errorCode, 0) << params;
  }
  EXPECT_EQ(Body(), "abcd");
}

TEST_F(FacesTest, FormulaArgumentInsertsTheComputedText) {
  // The formula is evaluated against the note that holds the item, so the field must be set before
  // the call. Escapes are undone twice, by C++ and by JSON, leaving Subject + "!", which gives
  // "Budget!".
  ASSERT_EQ(ItemSetText(note_, "Subject", "Budget"), 0);
  EXPECT_EQ(Call("rtc.AppendText", "[{\"@evaluate\": \"Subject + \\\"!\\\"\"}]"), 0);
  EXPECT_EQ(Body(), "abcdBudget!");
}

// Without "params" the member runs with its defaults.
TEST_F(FacesTest, RemoveWithoutParamsRemoves) {
  EXPECT_EQ(CodeOf(Run("{\"method\":\"rtc.Remove\",\"id\":1}").get()), 0);
  EXPECT_EQ(Body(), "");
  // Text is put back so that the second form of the call has something to remove; it also shows
  // that an emptied chunk still takes text.
  ASSERT_EQ(Call("rtc.AppendText", "[\"ab\"]"), 0);
  EXPECT_EQ(Call("rtc.Remove", "[]"), 0);
  EXPECT_EQ(Body(), "");
}

// Missing and invalid arguments: an error reply, and the item unchanged.
TEST_F(FacesTest, BadArgumentsGiveInvalidParams) {
  // The reply is the same for each case; the finer reason, too few arguments or a bad one, is
  // found on the chunk.
  struct Case {
    const char* method;
    const char* params;
    std::uint16_t errorCode;
  };
  // AppendTable takes rows and then columns, so the two table cases ask for 65 columns and for no
  // rows. The "NoSuchKind" case shows that an unknown kind is an error rather than a count of
  // zero.
  const Case cases[] = {
      {"rtc.ChangeFont", "[]", script_error::kInsufficientParameters},
      {"rtc.AppendAnchor", "[]", script_error::kInsufficientParameters},
      {"rtc.ReplaceText", "[\"abcd\", \"\"]", script_error::kArgumentInvalid},
      {"rtc.ReplaceText", "[\"\", \"x\"]", script_error::kArgumentInvalid},
      {"rtc.AppendTable", "[2, 65]", script_error::kArgumentInvalid},
      {"rtc.AppendTable", "[0, 2]", script_error::kArgumentInvalid},
      {"rtc.AppendSubformBody", "[\"\"]", script_error::kArgumentInvalid},
      {"rtc.ZoomIn", "[\"\"]", script_error::kArgumentInvalid},
      {"rtc.GetCount", "[\"NoSuchKind\"]", script_error::kArgumentInvalid},
      {"rtc.AppendXML", "[\"\"]", script_error::kArgumentInvalid},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Call(c.method, c.params), rpc::kInvalidParams) << c.method << " " << c.params;
    EXPECT_EQ(chunk_->errorCode, c.errorCode) << c.method << " " << c.params;
  }
  EXPECT_EQ(Body(), "abcd");
}

TEST_F(FacesTest, TargetTypeIsChecked) {
  // The arguments are fine here but the chunk does not stand on a table, so the reply is an
  // internal error and not invalid parameters.
  EXPECT_EQ(Call("rtc.SortByRow", "[1]"), rpc::kInternalError);
  EXPECT_EQ(chunk_->errorCode, script_error::kMethodInvalidWithTarget);
  EXPECT_EQ(Call("rtc.AppendRow", "[]"), rpc::kInternalError);
  EXPECT_EQ(chunk_->errorCode, script_error::kMethodInvalidWithTarget);
}

TEST_F(FacesTest, ReplaceTextHonoursTheFilter) {
  // A filter that leaves text out finds nothing to replace, and that is still a success. Without a
  // filter text is searched, and a list of both kinds includes it.
  EXPECT_EQ(Call("rtc.ReplaceText", "[\"bc\", \"XY\", \"nontext\"]"), 0);
  EXPECT_EQ(Body(), "abcd");
  EXPECT_EQ(Call("rtc.ReplaceText", "[\"bc\", \"XY\"]"), 0);
  EXPECT_EQ(Body(), "aXYd");
  EXPECT_EQ(Call("rtc.ReplaceText", "[\"XY\", \"--\", \"text,nontext\"]"), 0);
  EXPECT_EQ(Body(), "a--d");
}

TEST_F(FacesTest, NewLinesTabsAndTable) {
  // A count of zero is accepted and adds nothing.
  EXPECT_EQ(Call("rtc.AppendNewLines", "[0, false]"), 0);
  EXPECT_EQ(Call("rtc.AppendTabs", "[0]"), 0);
  EXPECT_EQ(Body(), "abcd");
  EXPECT_EQ(Call("rtc.AppendTabs", "[2]"), 0);
  EXPECT_EQ(Body(), "abcd\t\t");
  // Column values of every kind; no "TableWidth=" keeps the table's own
  // width, as the script method does.
  TableFitFlag = 1;
  EXPECT_EQ(Call("rtc.AppendTable", "[2, 3, \"\", 1.5, \"Width=50%\", null]"), 0);
  // The flag was set to 1 beforehand, so 0 shows that the call itself cleared it. The second table
  // has to set it again through its option.
  EXPECT_EQ(TableFitFlag, 0u);
  EXPECT_EQ(Call("rtc.AppendTable", "[1, 2, \"TableWidth=FIT\", -2, true]"), 0);
  EXPECT_EQ(TableFitFlag, 1u);
  EXPECT_EQ(KeldoRTChunk::GetCount(chunk_, "Table"), 2);
}

TEST_F(FacesTest, TargetsMoveAndValuesAreRead) {
  // A second chunk over the first text run, next to the fixture's own chunk. The helper below
  // sends requests to this one, while Call keeps using chunk_.
  KeldoRTChunk* text = Define(item_, "Text 1");
  ASSERT_NE(text, nullptr);
  const auto on = [&](const std::string& method, const std::string& params) {
    return CodeOf(RunOn(Request(method, params), text).get());
  };
  EXPECT_EQ(on("rtc.GetTextValue", "[\"\"]"), 0);
  // The reply carries just a code; the value read is left in the session's ConvertText.
  EXPECT_EQ(std::string(session()->ConvertText), "abcd");
  EXPECT_EQ(on("rtc.SetTextValue", "[\"\", \"wxyz\"]"), 0);
  EXPECT_EQ(Body(), "abcd");  // no sub-definition: nothing to replace
  EXPECT_EQ(Call("rtc.SetTextValue", "[\"Text 1\", \"wxyz\"]"), 0);
  EXPECT_EQ(Body(), "wxyz");
  // For these calls the success code alone is checked.
  EXPECT_EQ(on("rtc.GetCount", "[\"Text\"]"), 0);
  EXPECT_EQ(on("rtc.GetLastTarget", "[]"), 0);
  EXPECT_EQ(on("rtc.FontInUse", "[\"Plain\"]"), 0);
  EXPECT_EQ(on("rtc.Highlight", "[false]"), 0);
}

// Methods without a face are refused as not available and change nothing.
TEST_F(FacesTest, MethodsWithoutFaceAreNotAvailable) {
  const char* methods[] = {"rtc.LinkMatching",   "rtc.WikiMatching", "rtc.FindTextChunk", "rtc.DefineSubChunk",
                           "rtc.ChangeParagraph", "rtc.MakeSection",  "rtc.JSONScript",    "rtc.ZoomOnProperty",
                           "rtc.ChangeLanguage",  "rtc.DefineChunk",  "rtc.RemoveNonText", "rtc.AppendRenderedNote"};
  // The same full argument list goes to each method, so a refusal cannot come from a missing
  // argument.
  for (const char* method : methods)
    EXPECT_EQ(Call(method, "[\"Server\", \"db.rzd\", \"View\", \"Key\", \"\", \"\"]"), rpc::kMethodNotFound) << method;
  EXPECT_EQ(Body(), "abcd");
}

TEST_F(FacesTest, XmlIsNotSupported) {
  // An empty string for the same method is refused earlier as an invalid argument; here the
  // argument passes and the method itself is what cannot run.
  EXPECT_EQ(Call("rtc.AppendXML", "[\"<a/>\"]"), rpc::kMethodNotFound);
  EXPECT_NE(chunk_->status, 0);
  EXPECT_EQ(Body(), "abcd");
}

TEST_F(FacesTest, DispatchChecksTheChunk) {
  EXPECT_EQ(Face(chunk_member::kAppendText, "[\"x\"]"), 0);
  // Null parameters reach the method as no text and succeed, though a request without text is
  // refused. That refusal is therefore made before the dispatcher.
  EXPECT_EQ(JSONDispatchRTChunkMethod(session(), item_, chunk_, chunk_member::kAppendText, nullptr), 0);
  EXPECT_EQ(Body(), "abcdx");
  // While the chunk is marked as inside an event the dispatcher refuses to run. The mark is taken
  // off again so that the next calls are judged by their ids alone.
  chunk_->side->inEvent = 1;
  EXPECT_EQ(Face(chunk_member::kAppendText, "[\"y\"]"), rpc::kInternalError);
  EXPECT_EQ(chunk_->errorCode, script_error::kInsideEvent);
  chunk_->side->inEvent = 0;
  EXPECT_EQ(Face(chunk_member::kCellIsMerged, "[]"), rpc::kMethodNotFound);  // a property id
  EXPECT_EQ(Face(chunk_member::kRemoveNonText, "[]"), rpc::kMethodNotFound);
  EXPECT_EQ(Body(), "abcdx");
}

TEST_F(FacesTest, FilePathsMustLieInTheSettingsDirectory) {
  struct Case {
    const char* directory;  // null: no setting
    const char* path;
    bool allowed;
  };
  // A sibling such as /srv/inner shares the letters of /srv/in, so a plain prefix match is not
  // enough: the directory must end at a separator. The directory itself is no file in it, and ".."
  // is refused after either kind of slash.
  const Case cases[] = {
      {nullptr, "/srv/in/a.html", false},     {"/srv/in", "/srv/in/a.html", true},
      {"/srv/in/", "/srv/in/sub/a.html", true}, {"/srv/in", "/srv/in/../etc/passwd", false},
      {"/srv/in", "/srv/inner/a.html", false}, {"/srv/in", "/srv/in", false},
      {"c:\\imports", "c:\\imports\\a.gif", true}, {"c:\\imports", "c:/imports/..\\x", false},
      {"/srv/in", "", false},
  };
  for (const Case& c : cases) {
    // The override stays in force until changed, so a case without a directory has to clear what
    // the case before it set.
    if (c.directory != nullptr)
      EnvSetOverride(kJsonRpcFileDirectorySetting, c.directory);
    else
      EnvClearOverride(kJsonRpcFileDirectorySetting);
    EXPECT_EQ(JsonRpcFileAllowed(c.path), c.allowed) << (c.directory ? c.directory : "-") << " " << c.path;
  }
  EnvClearOverride(kJsonRpcFileDirectorySetting);
}

// File sources named by a request are refused without the setting.
TEST_F(FacesTest, FileSourcesAreRefused) {
  EnvClearOverride(kJsonRpcFileDirectorySetting);
  // A path can arrive as a named source, under an empty source type, inside an option or as a
  // file: address. Each of these routes has to meet the same refusal.
  const char* requests[][2] = {
      {"rtc.AppendHTML", "[\"FILE\", \"/etc/hosts\"]"},
      {"rtc.AppendHTML", "[\"\", \"/etc/hosts\"]"},
      {"rtc.AppendHTML", "[\"INLINE\", \"<p>x</p>\", \"Package=/tmp/p.zip\"]"},
      {"rtc.AppendGraphic", "[\"FILE\", \"/etc/hosts\"]"},
      {"rtc.AppendGraphic", "[\"URL\", \"file:///etc/hosts\"]"},
      {"rtc.GenerateHTML", "[\"\", \"HTML\", \"ExportStylesheet=/tmp/out.css\"]"},
  };
  for (const auto& r : requests) {
    EXPECT_EQ(Call(r[0], r[1]), rpc::kInternalError) << r[1];
    EXPECT_EQ(chunk_->status, lib::kInvalid) << r[1];
  }
  EXPECT_EQ(Body(), "abcd");
}

// The chunk's own JSONScript runs a batch over its item and saves it.
TEST_F(FacesTest, ChunkScriptChangesTheStoredBody) {
  // The third request lacks its argument and fails, yet the two before it keep their effect and
  // are saved.
  const char* batch =
      "[{\"method\":\"rtc.Remove\",\"params\":[],\"id\":1},"
      "{\"method\":\"rtc.AppendText\",\"params\":[\"fresh\"],\"id\":2},"
      "{\"method\":\"rtc.ChangeFont\",\"params\":[],\"id\":3}]";
  char* reply = KeldoRTChunk::JSONScript(chunk_, batch, 1, nullptr);
  ASSERT_NE(reply, nullptr);
  const JsonPtr replies = ParseJson(reply);
  // The reply is a block of the session's and is freed by the caller. The parsed tree does not
  // point into it, so it can be freed before the replies are read.
  KeldoFree(session(), __LINE__, "test", reply);
  ASSERT_EQ(cJSON_GetArraySize(replies.get()), 3);
  EXPECT_EQ(CodeOf(cJSON_GetArrayItem(replies.get(), 2)), rpc::kInvalidParams);
  // A second item is opened on the note, so the text comes from what was stored and not from the
  // chunk that ran the batch.
  KeldoRTItem* reread = NewItem(note_);
  EXPECT_EQ(TextOf(Define(reread, "Everything")), "fresh");
}

}  // namespace
}  // namespace vorta::testing
