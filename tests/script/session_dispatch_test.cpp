// The session dispatcher's argument checks for the create and JSON
// methods, with raw arguments the runtime stand-in would not pass.
#include <gtest/gtest.h>

#include "platform/core/log.h"
#include "script/classes/class_ids.h"
#include "script/session/lsxapplx.h"
#include "script/session/lsxsess.h"
#include "tests/script/fake_runtime.h"
#include "tests/support/platform_seams.h"

namespace vorta {
namespace {

using testing::FakeRuntime;

class SessionDispatchTest : public ::testing::Test {
 protected:
  void SetUp() override {
    LogClear();
    LsxInstanceDescriptor d{nullptr, kClassWordBase + 1, 0};
    ASSERT_EQ(CreateInstance(rt.context(), &d, nullptr), 0);
    session = static_cast<LSXLsiSession*>(static_cast<LSXBase*>(d.instance));
    ASSERT_NE(session, nullptr);
  }
  void TearDown() override {
    for (LsxString s : strings) rt.context()->services->release(rt.context(), s);
    ModuleMessageProc(lsx_mod::kUnload, reinterpret_cast<std::uintptr_t>(rt.context()), 0);
  }
  LsxValue Text(const char* text) {
    LsxValue v{};
    LsxString s = rt.context()->services->makeString(rt.context(), text, kLsxToNul, kLsxModeText);
    strings.push_back(s);
    LsxSetString(v, s);
    return v;
  }
  std::uint16_t Raised(std::uint32_t id, std::vector<LsxValue> args) {
    rt.errors.clear();
    LsxMethodCall call{args.data(), static_cast<std::uint16_t>(args.size()), id};
    EXPECT_EQ(session->ExecuteMethod(&call), 0);
    return rt.errors.empty() ? 0 : rt.errors.back().code;
  }

  FakeRuntime rt;
  LSXLsiSession* session = nullptr;
  std::vector<LsxString> strings;
};

TEST_F(SessionDispatchTest, CreateWithoutAFilePathRaises20012) {
  LsxValue none{};
  LsxValue number{};
  LsxSetLong(number, 3);
  for (std::uint32_t id : {1715u, 1716u, 1717u, 1718u, 1719u, 1721u}) {
    SCOPED_TRACE(id);
    EXPECT_EQ(Raised(id, {LsxValue{}, Text(""), none, Text("Name")}), 20012);
    EXPECT_EQ(Raised(id, {LsxValue{}, Text(""), number, Text("Name")}), 20012);
  }
}

TEST_F(SessionDispatchTest, JsonSourcesMustBeStrings) {
  LsxValue number{};
  LsxSetLong(number, 3);
  // UpdateWithJSON (no result element) reports a missing source.
  EXPECT_EQ(Raised(1723, {Text(""), Text("x.nsf"), Text("Inline"), number}), 20017);
  EXPECT_TRUE(LogContains("Vorta: No JSON value specified"));
  // The others end quietly without a result.
  std::vector<LsxValue> calc = {LsxValue{}, Text("Inline"), number, Text("v"), LsxValue{}, LsxValue{}, LsxValue{},
                                LsxValue{}};
  LsxMethodCall call{calc.data(), static_cast<std::uint16_t>(calc.size()), 1727};
  rt.errors.clear();
  EXPECT_EQ(session->ExecuteMethod(&call), 0);
  EXPECT_TRUE(rt.errors.empty());
  EXPECT_EQ(calc[0].type, lsx_type::kEmpty);
  // JSONScript needs an Integer SaveOnFinish.
  std::vector<LsxValue> script = {LsxValue{}, Text(""), Text(""), Text(""), Text("{}"), Text("yes")};
  LsxMethodCall scriptCall{script.data(), static_cast<std::uint16_t>(script.size()), 1724};
  EXPECT_EQ(session->ExecuteMethod(&scriptCall), 0);
  EXPECT_EQ(script[0].type, lsx_type::kEmpty);
}

}  // namespace
}  // namespace vorta
