// The session's JSON method bodies called by their names with the call
// records the dispatcher hands them, with the JSON services installed.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "foundation/base/member_ids.h"
#include "platform/core/log.h"
#include "script/classes/error_table.h"
#include "script/session/session_json.h"
#include "tests/json/json_fixture.h"

namespace vorta::testing {
namespace {

class SessionJsonBodiesTest : public JsonRpcTest {
 protected:
  static RsxValue RefTo(RsxValue* target) {
    RsxValue v{};
    v.type = static_cast<std::uint16_t>(rsx_type::kByRef | target->type);
    v.v.ref = target;
    return v;
  }
  std::string StringOf(const RsxValue& v) {
    return v.type == rsx_type::kString ? ChunkRuntime::Read(v.v.string) : "<none>";
  }
};

TEST_F(SessionJsonBodiesTest, JsonBodies) {
  // CalculateFromJSON: the count and the four figures by reference.
  RsxValue sum{}, average{}, maximum{}, minimum{};
  for (RsxValue* v : {&sum, &average, &maximum, &minimum}) RsxSetDouble(*v, -1);
  std::vector<RsxValue> calc = {RsxValue{}, Text("Inline"), Text(R"([{"v":5},{"v":7},{"w":1}])"), Text("v"),
                                RefTo(&sum), RefTo(&average), RefTo(&maximum), RefTo(&minimum), Text("")};
  RsxMethodCall calcCall = ChunkTest::Call(session_member::kCalculateFromJSON, calc);
  RSXRsiSession::CalculateFromJSON(session(), &calcCall);
  ASSERT_EQ(calc[0].type, rsx_type::kLong);
  EXPECT_EQ(calc[0].v.longValue, 2);
  EXPECT_DOUBLE_EQ(sum.v.real, 12);
  EXPECT_DOUBLE_EQ(average.v.real, 6);
  EXPECT_DOUBLE_EQ(maximum.v.real, 7);
  EXPECT_DOUBLE_EQ(minimum.v.real, 5);

  // UpdateWithJSON: an unknown source type is refused; an empty list is no request.
  session()->errorCode = 0;
  std::vector<RsxValue> update = {Text(""), Text("test.rzd"), Text("online"), Text("[]")};
  RsxMethodCall updateCall = ChunkTest::Call(session_member::kUpdateWithJSON, update);
  RSXRsiSession::UpdateWithJSON(session(), &updateCall);
  EXPECT_EQ(session()->errorCode, script_error::kArgumentInvalid);
  session()->errorCode = 0;
  std::vector<RsxValue> empty = {Text(""), Text("test.rzd"), Text("Inline"), Text("[]")};
  RsxMethodCall emptyCall = ChunkTest::Call(session_member::kUpdateWithJSON, empty);
  RSXRsiSession::UpdateWithJSON(session(), &emptyCall);
  EXPECT_EQ(session()->errorCode, 0);

  // AddDocsWithJSON: an unknown source type adds nothing and says so.
  LogClear();
  std::vector<RsxValue> add = {RsxValue{}, Text(""), Text("test.rzd"), Text("online"), Text("[]")};
  RsxMethodCall addCall = ChunkTest::Call(session_member::kAddDocsWithJSON, add);
  RSXRsiSession::AddDocsWithJSON(session(), &addCall);
  ASSERT_EQ(add[0].type, rsx_type::kLong);
  EXPECT_EQ(add[0].v.longValue, 0);
  EXPECT_TRUE(LogContains("Invalid source type 'online' for JSON."));
  session()->errorCode = 0;

  // AddViewWithJSON: only a database path is opened for a view.
  std::vector<RsxValue> view = {RsxValue{}, Text(""), Text("test.rzt"), Text("Ansicht"), Text("Inline"),
                                Text(R"({"a":1})")};
  RsxMethodCall viewCall = ChunkTest::Call(session_member::kAddViewWithJSON, view);
  RSXRsiSession::AddViewWithJSON(session(), &viewCall);
  EXPECT_EQ(view[0].type, rsx_type::kInteger);
  EXPECT_EQ(view[0].v.integer, 0);
  EXPECT_EQ(AddViewWithJSONBackendEx(session(), "", "test.rzt", "Ansicht", "Inline", R"({"a":1})", "", nullptr), 0u);

  // JSONScript: an empty object is no request, and the reply says so.
  std::vector<RsxValue> script = {RsxValue{}, Text(""), Text(""), Text(""), Text("{}"), Int(0)};
  RsxMethodCall scriptCall = ChunkTest::Call(session_member::kJSONScript, script);
  RSXRsiSession::JSONScript(session(), &scriptCall);
  EXPECT_NE(StringOf(script[0]).find("\"code\": -32600"), std::string::npos) << StringOf(script[0]);
}

}  // namespace
}  // namespace vorta::testing
