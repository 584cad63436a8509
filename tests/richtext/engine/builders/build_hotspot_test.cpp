// Buttons, hotspots, pop-ups and embedded controls, written by
// AppendHotspot over a stored note and by the builder on a run's state.
#include <string>
#include <vector>

#include "foundation/base/session_channels.h"
#include "platform/core/log.h"
#include "platform/core/settings.h"
#include "richtext/chunk/runner/chunk_opcodes.h"
#include "richtext/chunk/runner/chunk_session.h"
#include "richtext/engine/builders/build_hotspot.h"
#include "tests/richtext/engine/builder_fixture.h"
#include "tests/support/platform_seams.h"
#include "tests/support/signature.h"

namespace vorta::testing {
namespace {

using Sigs = std::vector<std::uint16_t>;

class HotspotStateTest : public BuilderStateTest {
 protected:
  void TearDown() override {
    EnvClearOverride("SignKey");
    EnvClearOverride("UserName");
    BuilderStateTest::TearDown();
  }
  Status Build(std::uint16_t kind, std::uint32_t flags, const std::string& data, const char* label,
               const char* options) {
    ClearConversionBytes(session_.get());
    if (!data.empty()) SetConversionBytes(session_.get(), data.data(), data.size());
    LogClear();
    return BuildButtonRecords(kind, flags, label, static_cast<std::uint16_t>(label ? std::strlen(label) : 0),
                              options, state_);
  }
  void Reset() {
    TearDown();
    SetUp();
  }
};

TEST_F(HotspotStateTest, ActionWithFormulaAndLabel) {
  ASSERT_EQ(Build(kHotspotAction, kHotspotFormula, "compiled", "Go", nullptr), 0);
  const std::vector<Rec> out = Out();
  ASSERT_EQ(SigsOf(out), (Sigs{221, 0xFFAD, 0xFF85, 174, 222}));
  EXPECT_EQ(out[0].Construct(), 0xFFAD);
  EXPECT_EQ(out[1].U16(4), 2);
  EXPECT_EQ(out[1].U32(8), 0x10u | 0x0C);
  EXPECT_EQ(out[1].U16(12), 8);
  EXPECT_EQ(out[1].Text(16, 8), "compiled");
  EXPECT_EQ(out[2].Text(8, 2), "Go");
  EXPECT_EQ(out[4].Construct(), 174);
  Reset();
  ASSERT_EQ(Build(kHotspotAction, kHotspotFormula, "f", "Go", "AddBorder=Yes"), 0);
  EXPECT_EQ(Out()[1].U32(8), 0x10u | 0x04);
}

TEST_F(HotspotStateTest, ActionOrButtonWithoutCodeIsRefused) {
  EXPECT_EQ(Build(kHotspotAction, 0, "", "Go", nullptr), lib::kMissing);
  EXPECT_EQ(Build(kHotspotButton, 0, "x", "Go", nullptr), lib::kMissing);
  EXPECT_TRUE(Out().empty());
}

TEST_F(HotspotStateTest, ButtonFaceWidthsAndFit) {
  struct Case {
    const char* options;
    std::uint16_t width;
    std::uint16_t flags;
    const char* message;
  };
  const Case cases[] = {
      {"ButtonWidth=30", 32760, 0, "VORTA: Maximum button width of 22.75 used."},
      {"ButtonWidth=0.1", 360, 0, "VORTA: Minimum button width of 0.25 used."},
      {"Width=1.5", 2160, 0, nullptr},
      {"ButtonFit=Fit", 2880, 0x0800, nullptr},
      {"ButtonFit=Minimum", 2880, 0x0400, nullptr},
      {"ButtonFit=Fixed", 2880, 0x0200, nullptr},
      {"ButtonFit=Max", 2880, 0, nullptr},
      {"ButtonWrap=no", 2880, 0x0002, nullptr},
      {"ButtonWrap=YES", 2880, 0, nullptr},
  };
  for (const Case& c : cases) {
    Reset();
    ASSERT_EQ(Build(kHotspotButton, kHotspotFormula, "f", "Press", c.options), 0) << c.options;
    const std::vector<Rec> out = Out();
    ASSERT_EQ(SigsOf(out), (Sigs{221, 0xFFA9, 0xFFAB, 170, 222})) << c.options;
    EXPECT_EQ(out[2].U16(6), c.width) << c.options;
    EXPECT_EQ(out[2].U16(4), c.flags) << c.options;
    EXPECT_EQ(out[2].U16(2), 21);
    EXPECT_EQ(out[2].Text(16, 5), "Press");
    if (c.message != nullptr) {
      EXPECT_TRUE(LogContains(c.message)) << c.options;
    }
  }
}

TEST_F(HotspotStateTest, JavaScriptActionWithClientCopy) {
  const std::string script = "alert(1);";
  ASSERT_EQ(Build(kHotspotAction, kHotspotJavaScript, script, "Go", "CommonJavaScript=Yes"), 0);
  const std::vector<Rec> out = Out();
  ASSERT_EQ(SigsOf(out), (Sigs{221, 0xFFAD, 0xFFF9, 0xFFDC, 0xFF66, 0xFF65, 0xFF85, 174, 222}));
  EXPECT_EQ(out[1].U16(2), 16);
  EXPECT_EQ(out[1].U32(8), kHotspotJavaScript | 0x0C);
  EXPECT_EQ(out[2].U16(8), 1);
  EXPECT_EQ(out[2].U16(10), 4);
  EXPECT_EQ(out[2].U32(12), 9u);
  const Rec& part = out[3];
  EXPECT_EQ(part.U16(2), 18 + 9);
  EXPECT_EQ(part.U16(4), 0xFFF9);
  EXPECT_EQ(part.U16(6), 10);
  EXPECT_EQ(part.U16(8), 20000);
  EXPECT_EQ(part.Text(18, 9), script);
  EXPECT_EQ(out[5].U16(4), 0xFF66);
}

TEST_F(HotspotStateTest, PopupsAndComputedText) {
  ASSERT_EQ(Build(kHotspotPopup, 0, "Pop text", "anchor", nullptr), 0);
  std::vector<Rec> out = Out();
  ASSERT_EQ(SigsOf(out), (Sigs{221, 0xFFA9, 0xFF85, 170, 222}));
  EXPECT_EQ(out[1].U32(8), 0x0Cu);
  EXPECT_EQ(out[1].Text(16, 8), "Pop text");

  Reset();
  ASSERT_EQ(Build(kHotspotPopup, kHotspotFormula | kHotspotComputedText, "f", "x", nullptr), 0);
  out = Out();
  ASSERT_EQ(SigsOf(out), (Sigs{221, 0xFFA9, 0xFF85, 170, 222}));
  EXPECT_EQ(out[2].data.size(), 8u);  // an empty run in place of the label

  // A pop-up the import fills itself stays open.
  Reset();
  ASSERT_EQ(Build(kHotspotMouseOver, 0, "p", nullptr, "LeaveHotspotUnfinished='Yes'"), 0);
  EXPECT_EQ(SigsOf(Out()), (Sigs{221, 0xFFA9}));
  Reset();
  ASSERT_EQ(Build(kHotspotMouseOver, 0, "p", nullptr, "LeaveHotspotUnfinished=No"), 0);
  EXPECT_EQ(SigsOf(Out()), (Sigs{221, 0xFFA9, 170, 222}));
}

TEST_F(HotspotStateTest, SignedOnlyOnRequest) {
  EnvSetOverride("SignKey", "test key");
  EnvSetOverride("UserName", "CN=Ann Lee/O=Acme");
  // A formula pop-up handed in is not signed by default.
  ASSERT_EQ(Build(kHotspotPopup, kHotspotFormula, "formula", "x", nullptr), 0);
  EXPECT_EQ(Out()[1].U32(8) & 0x10000u, 0u);
  EXPECT_EQ(Out()[1].U16(2), 16 + 7 + 0);

  Reset();
  EnvSetOverride("SignKey", "test key");
  EnvSetOverride("UserName", "CN=Ann Lee/O=Acme");
  ASSERT_EQ(Build(kHotspotAction, kHotspotFormula, "formula", "x", "Sign=Yes"), 0);
  const Rec record = Out()[1];
  ASSERT_NE(record.U32(8) & 0x10000u, 0u);
  const std::uint16_t blockLength = record.U16(23);
  EXPECT_EQ(record.U16(2), 16 + 7 + 2 + blockLength);
  const std::string block(reinterpret_cast<const char*>(record.data.data()) + 25, blockLength);
  EXPECT_EQ(block, test_support::SignatureOf(record.data.data() + 16, 7));
  EXPECT_EQ(block.substr(3, 17), "CN=Ann Lee/O=Acme");

  // Without a key the record stays unsigned.
  Reset();
  ASSERT_EQ(Build(kHotspotAction, kHotspotFormula, "formula", "x", "Sign=Yes"), 0);
  EXPECT_EQ(Out()[1].U32(8) & 0x10000u, 0u);
}

TEST_F(HotspotStateTest, EmbeddedViewAndElement) {
  ASSERT_EQ(Build(kHotspotEmbeddedView, 0, "", "Label", "HideActionBar=No"), 0);
  std::vector<Rec> out = Out();
  ASSERT_EQ(SigsOf(out), (Sigs{221, 0xFFAD, 0xFFEA, 0xFFFF, 174, 222}));
  EXPECT_EQ(out[1].U16(2), 16);
  EXPECT_EQ(out[1].U32(8), 0x08u);
  EXPECT_EQ(out[2].U16(12), 5040);
  EXPECT_EQ(out[2].U16(14), 2880);
  EXPECT_EQ(out[3].U32(4), 0x05u);
  EXPECT_EQ(out[3].Text(64, 5), "Label");

  Reset();
  ASSERT_EQ(Build(kHotspotEmbeddedView, 0, "", nullptr,
                  "UNID=AAAAAAAABBBBBBBBCCCCCCCCDDDDDDDD REPID=0123456789ABCDEF CtlWidth=50 Height=0.1"),
            0);
  out = Out();
  ASSERT_EQ(SigsOf(out), (Sigs{221, 0xFF71, 0xFFAD, 0xFFEA, 0xFFFF, 174, 222}));
  EXPECT_EQ(out[1].U16(2), 68);
  EXPECT_EQ(out[1].U16(8), 2);
  EXPECT_EQ(out[1].U32(28), 0x89ABCDEFu);
  EXPECT_EQ(out[1].U32(52), 0xBBBBBBBBu);
  EXPECT_EQ(out[3].U16(12), 120);
  EXPECT_EQ(out[3].U16(14), 240);
  EXPECT_TRUE(LogContains("VORTA: Minimum embedded control height of 0.167 used."));

  Reset();
  ASSERT_EQ(Build(kHotspotEmbeddedElement, 0, std::string("Outline\0", 8), nullptr, "Target=_top TextCtl=yes"), 0);
  out = Out();
  ASSERT_EQ(SigsOf(out), (Sigs{221, 0xFF71, 0xFFAD, 0xFFF2, 0xFFEA, 0xFFED, 174, 222}));
  EXPECT_EQ(out[1].Text(36, 7), "Outline");
  EXPECT_EQ(out[1].U16(10), 2);
  EXPECT_EQ(out[2].U16(12), 8);
  EXPECT_EQ(out[2].Text(16, 8), std::string("Outline\0", 8));
  EXPECT_EQ(out[3].Text(12, 4), "_top");
  EXPECT_EQ(out[4].U32(8), 0x440Au);
  EXPECT_EQ(out[5].U32(4), 2u);
}

TEST_F(HotspotStateTest, TimeZoneAndColourControls) {
  struct Case {
    const char* value;
    const char* options;
    const char* text;
  };
  const Case cases[] = {
      {"Z=5$DO=1", "TimeZoneCtl='yes'", "Z=5$DO=1"},  // the form the element writer passes
      {"Z=5$DO=1", "xTimeZoneCtl='yes'", "GMT-05:00"},
      {"Z=-10", "xTimeZoneCtl=yes", "GMT+10:00"},
      {"Z=+330", "xTimeZoneCtl=yes", "GMT-330:00"},
      {"Z=0530", "xTimeZoneCtl=yes", "GMT-30:05"},
      {"Z=-3005$DO=0", "xTimeZoneCtl=yes", "GMT+05:30"},  // India
      {"Z=3003$DO=1", "xTimeZoneCtl=yes", "GMT-03:30"},   // Newfoundland
      {"Z=5$DO=1", "xTimeZoneCtl=yes", "GMT-05:00"},      // UTC-5
  };
  for (const Case& c : cases) {
    Reset();
    ASSERT_EQ(Build(kHotspotTimeZoneControl, 0, "", c.value, c.options), 0) << c.options;
    const std::vector<Rec> out = Out();
    ASSERT_EQ(SigsOf(out), (Sigs{221, 0xFFAD, 0xFF85, 0xFFEA, 0xFFF7, 174, 222})) << c.options;
    EXPECT_EQ(out[2].Text(8, out[2].data.size() - 8), c.text) << c.value << c.options;
    EXPECT_EQ(out[3].U16(4), 28);
    EXPECT_EQ(out[3].U16(38), 9);
    EXPECT_EQ(out[3].U16(44), 1);
    EXPECT_EQ(out[3].U16(12), 1440);
    EXPECT_EQ(out[3].U16(14), 360);
    EXPECT_EQ(out[4].U16(16), 6);
    EXPECT_EQ(out[4].U16(22), 100);
  }
  Reset();
  ASSERT_EQ(Build(kHotspotTimeZoneControl, 0, "", "#ff0000", "ColorCtl='yes' CtlWidth='720' CtlHeight='20000'"), 0);
  EXPECT_EQ(Out()[4].U16(16), 7);
  EXPECT_EQ(Out()[3].U16(12), 720);
  EXPECT_EQ(Out()[3].U16(14), 14400);
}

TEST_F(HotspotStateTest, ControlAloneAndHtmlAttributes) {
  ASSERT_EQ(Build(kHotspotControl, 0, "", nullptr, nullptr), 0);
  EXPECT_EQ(SigsOf(Out()), (Sigs{0xFFEA}));
  Reset();
  ASSERT_EQ(Build(kHotspotControl, 0, "", nullptr, "HotspotHTMLClass=c"), 0);
  EXPECT_EQ(SigsOf(Out()), (Sigs{221, 0xFFEA, 0xFF7A, 222}));
}

class HotspotRunTest : public BuilderRunTest {};

TEST_F(HotspotRunTest, AppendHotspotWritesTheButtonAfterTheTarget) {
  ChunkSessionState* handOver = ChunkSessionOf(session_.get());
  handOver->hotspotKind = kHotspotButton;
  handOver->hotspotValueKind = kHotspotFormula;
  SetConversionBytes(session_.get(), "code", 4);
  ASSERT_EQ(Run(Chunk("Text 'two'"), op::kAppendHotspot, 0, 0, "ButtonWidth=1", "Click", 0, 5), 0);
  const std::vector<Rec> recs = From(221);
  ASSERT_EQ(SigsOf(recs, 5), (Sigs{221, 0xFFA9, 0xFFAB, 170, 222}));
  EXPECT_EQ(recs[2].U16(6), 1440);
  EXPECT_EQ(recs[2].Text(16, 5), "Click");
  EXPECT_EQ(item_->modified, 1);
}

}  // namespace
}  // namespace vorta::testing
