#include "files/icons.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "foundation/base/session.h"
#include "platform/core/settings.h"
#include "tests/support/platform_seams.h"

namespace vorta::testing {
namespace {

class IconFontTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_EQ(SessionInit(&session_), st::kOk); }
  void TearDown() override {
    EnvClearOverrides();
    SessionTeardown(&session_);
  }
  KeldoSession session_;
  char font_[kIconFontCap] = "untouched";
  std::uint32_t size_ = 99;
};

TEST_F(IconFontTest, SettingsAndOptionsPickTheFontAndSize) {
  EXPECT_EQ(ChooseIconFont(&session_, "\x10\x31\x32.txt", "IconFont=Tahoma", true, font_, &size_), 1);
  EXPECT_STREQ(font_, "Tahoma");
  EXPECT_EQ(size_, 12u);
  EXPECT_EQ(ChooseIconFont(&session_, "a\x10\x31\x32.txt", nullptr, true, font_, &size_), 1);
  EXPECT_STREQ(font_, "c:\\windows\\fonts\\meiryo.ttc");
  EXPECT_EQ(ChooseIconFont(&session_, "plain.txt", nullptr, true, font_, &size_), 1);
  EXPECT_STREQ(font_, "c:\\windows\\fonts\\arialuni.ttf");
  EnvSetOverride("VortaIconFont", std::string(80, 'f'));
  ChooseIconFont(&session_, "plain.txt", nullptr, true, font_, &size_);
  EXPECT_EQ(std::string(font_), std::string(63, 'f'));
  const struct {
    const char* options;
    const char* setting;
    std::uint32_t size;
  } sizes[] = {{"IconPtSize=100", nullptr, 72}, {"IconPtSize=5", nullptr, 8}, {"IconPtSize=0", nullptr, 12},
               {"IconPtSize=x", nullptr, 12},   {"IconPtSize=-3", nullptr, 72}, {"IconPtSize=20", "30", 20},
               {nullptr, "30", 30},             {nullptr, "9999", 72},         {nullptr, nullptr, 12}};
  for (const auto& c : sizes) {
    if (c.setting != nullptr) EnvSetOverride("VortaIconPtSize", c.setting);
    else EnvClearOverride("VortaIconPtSize");
    ChooseIconFont(&session_, "a.txt", c.options, true, font_, &size_);
    EXPECT_EQ(size_, c.size) << (c.options != nullptr ? c.options : "") << " " << (c.setting ? c.setting : "");
  }
}

TEST_F(IconFontTest, WithoutSettingsOnlyAListedGroupChangesTheFont) {
  EXPECT_EQ(ChooseIconFont(&session_, "plain.txt", "IconFont=Tahoma IconPtSize=20", false, font_, &size_), 1);
  EXPECT_STREQ(font_, "untouched");
  EXPECT_EQ(size_, 99u);
  ChooseIconFont(&session_, "\x13\x41\x42", nullptr, false, font_, &size_);
  EXPECT_STREQ(font_, "c:\\windows\\fonts\\msyh.ttf");
  std::strcpy(font_, "untouched");
  ChooseIconFont(&session_, "\x14\x41\x42", nullptr, false, font_, &size_);  // a group without a font
  EXPECT_STREQ(font_, "untouched");
  EXPECT_EQ(ChooseIconFont(&session_, "a", nullptr, true, nullptr, &size_), 0);
  EXPECT_EQ(ChooseIconFont(&session_, "a", nullptr, true, font_, nullptr), 0);
}

}  // namespace
}  // namespace vorta::testing
