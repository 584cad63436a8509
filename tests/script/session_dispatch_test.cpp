// The session dispatcher's argument checks for the create and JSON
// methods, with raw arguments the runtime stand-in would not pass.
#include <gtest/gtest.h>

#include "foundation/base/member_ids.h"
#include "platform/core/log.h"
#include "script/classes/class_ids.h"
#include "script/session/rsxapplx.h"
#include "script/session/rsxsess.h"
#include "tests/script/fake_runtime.h"
#include "tests/support/platform_seams.h"

namespace vorta {
namespace {

using testing::FakeRuntime;

class SessionDispatchTest : public ::testing::Test {
 protected:
  void SetUp() override {
    LogClear();
    RsxInstanceDescriptor d{nullptr, kClassWordBase + 1, 0};
    ASSERT_EQ(CreateInstance(rt.context(), &d, nullptr), 0);
    session = static_cast<RSXRsiSession*>(static_cast<RSXBase*>(d.instance));
    ASSERT_NE(session, nullptr);
  }
  void TearDown() override {
    for (RsxString s : strings) rt.context()->services->release(rt.context(), s);
    ModuleMessageProc(rsx_mod::kUnload, reinterpret_cast<std::uintptr_t>(rt.context()), 0);
  }
  RsxValue Text(const char* text) {
    RsxValue v{};
    RsxString s = rt.context()->services->makeString(rt.context(), text, kRsxToNul, kRsxModeText);
    strings.push_back(s);
    RsxSetString(v, s);
    return v;
  }
  std::uint16_t Raised(std::uint32_t id, std::vector<RsxValue> args) {
    rt.errors.clear();
    RsxMethodCall call{args.data(), static_cast<std::uint16_t>(args.size()), id};
    EXPECT_EQ(session->ExecuteMethod(&call), 0);
    return rt.errors.empty() ? 0 : rt.errors.back().code;
  }

  FakeRuntime rt;
  RSXRsiSession* session = nullptr;
  std::vector<RsxString> strings;
};

TEST_F(SessionDispatchTest, CreateWithoutAFilePathRaises20012) {
  RsxValue none{};
  RsxValue number{};
  RsxSetLong(number, 3);
  for (std::uint32_t id :
       {session_member::kCreateForm, session_member::kCreateImageResource, session_member::kCreatePage,
        session_member::kCreateSharedField, session_member::kCreateSubform, session_member::kCreateFileResource}) {
    SCOPED_TRACE(id);
    EXPECT_EQ(Raised(id, {RsxValue{}, Text(""), none, Text("Name")}), 20012);
    EXPECT_EQ(Raised(id, {RsxValue{}, Text(""), number, Text("Name")}), 20012);
  }
}

TEST_F(SessionDispatchTest, JsonSourcesMustBeStrings) {
  RsxValue number{};
  RsxSetLong(number, 3);
  // UpdateWithJSON (no result element) reports a missing source.
  EXPECT_EQ(Raised(session_member::kUpdateWithJSON, {Text(""), Text("x.rzd"), Text("Inline"), number}), 20017);
  EXPECT_TRUE(LogContains("Vorta: No JSON value specified"));
  // The others end quietly without a result.
  std::vector<RsxValue> calc = {RsxValue{}, Text("Inline"), number, Text("v"), RsxValue{}, RsxValue{}, RsxValue{},
                                RsxValue{}};
  RsxMethodCall call{calc.data(), static_cast<std::uint16_t>(calc.size()), session_member::kCalculateFromJSON};
  rt.errors.clear();
  EXPECT_EQ(session->ExecuteMethod(&call), 0);
  EXPECT_TRUE(rt.errors.empty());
  EXPECT_EQ(calc[0].type, rsx_type::kEmpty);
  // JSONScript needs an Integer SaveOnFinish.
  std::vector<RsxValue> script = {RsxValue{}, Text(""), Text(""), Text(""), Text("{}"), Text("yes")};
  RsxMethodCall scriptCall{script.data(), static_cast<std::uint16_t>(script.size()), session_member::kJSONScript};
  EXPECT_EQ(session->ExecuteMethod(&scriptCall), 0);
  EXPECT_EQ(script[0].type, rsx_type::kEmpty);
}

// A body the dispatcher runs, called by its name with a call record (the
// stand-in gives no argument texts: GetProperty is read in the chunk
// tests, whose runtime does); the session's slots by their names.
TEST_F(SessionDispatchTest, MemberBodiesAndSlotsByTheirNames) {
  KeldoSession* data = session->data();
  // Without a file path a create method makes nothing and says why.
  std::vector<RsxValue> create = {RsxValue{}, Text(""), RsxValue{}, Text("中文")};
  RsxMethodCall createCall{create.data(), static_cast<std::uint16_t>(create.size()), session_member::kCreateForm};
  data->errorCode = 0;
  RSXRsiSession::CreateDesignElementMethod(data, "Form", &createCall);
  EXPECT_EQ(data->errorCode, 20012);
  EXPECT_EQ(create[0].type, rsx_type::kEmpty);
  data->errorCode = 0;
  // The slots: ActOnItem is the one event; every property is read-only.
  EXPECT_EQ(session->EventBit(session_member::kActOnItem), 1751u);
  EXPECT_EQ(session->EventBit(1750), 0u);
  RsxValue value{};
  RsxPropertyAccess access{&value, session_member::kVersion};
  EXPECT_EQ(session->GetProp(nullptr, &access), 0);
  EXPECT_EQ(value.type, rsx_type::kSingle);
  rt.errors.clear();
  EXPECT_EQ(session->SetProp(nullptr, &access), 0);
  ASSERT_FALSE(rt.errors.empty());
  EXPECT_EQ(rt.errors.back().code, 20015);
}

}  // namespace
}  // namespace vorta
