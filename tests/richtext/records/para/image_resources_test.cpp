#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/formula/formula.h"
#include "richtext/records/para/image_resource_size.h"
#include "richtext/records/para/image_resources.h"
#include "tests/richtext/records/record_fixture.h"

namespace vorta {
namespace {

using testing::Bytes;

// A stored resource reference of class 19 naming `name` (or a compiled formula).
Bytes ResourceRef(const Bytes& name, bool formula, std::uint16_t resourceClass = 19) {
  Bytes p(32, 0);
  PutU32(p.data(), 0, formula ? 1u : 0u);
  PutU16(p.data(), 4, 3);
  PutU16(p.data(), 6, resourceClass);
  PutU16(p.data(), 8, static_cast<std::uint16_t>(name.size()));
  p.insert(p.end(), name.begin(), name.end());
  if (p.size() & 1) p.push_back(0);
  return testing::WordRecord(0xFF78, p);
}
Bytes Literal(const std::string& s) { return ResourceRef(Bytes(s.begin(), s.end()), false); }
Bytes Formula(const std::string& text) {
  MemHandle compiled = 0;
  std::uint16_t length = 0;
  EXPECT_EQ(FormulaCompile(text.c_str(), static_cast<std::uint16_t>(text.size()), nullptr, &compiled, &length, nullptr), 0);
  const auto* p = static_cast<const std::uint8_t*>(MemLock(compiled));
  Bytes b(p, p + length);
  MemUnlock(compiled);
  MemFree(compiled);
  return ResourceRef(b, true);
}
Bytes Value(std::initializer_list<Bytes> records) {
  Bytes v{1, 0};
  for (const Bytes& r : records) v.insert(v.end(), r.begin(), r.end());
  return v;
}

class ImageResourceTest : public testing::RecordTest {
 protected:
  void TearDown() override {
    FreeImageResourceList(list_);
    RecordTest::TearDown();
  }
  std::vector<std::string> Collect(std::uint16_t tag) {
    std::uint16_t error = 0;
    EXPECT_EQ(CollectImageResourceNames(&item_, 0, &list_, tag, &error), 0);
    std::vector<std::string> names;
    for (ImageResourceEntry* e = list_; e != nullptr; e = e->next) names.push_back(e->name + std::string(":") + std::to_string(e->tag));
    return names;
  }
  ImageResourceEntry* list_ = nullptr;
};

TEST_F(ImageResourceTest, LiteralNamesOncePerTag) {
  AppendValues({Value({Literal("logo.gif|Logo"), Literal("LOGO.GIF"), ResourceRef({'x', 'y'}, false, 2)})});
  EXPECT_EQ(Collect(1), (std::vector<std::string>{"logo.gif:1"}));
  EXPECT_EQ(Collect(1), (std::vector<std::string>{"logo.gif:1"}));
  EXPECT_EQ(Collect(2), (std::vector<std::string>{"logo.gif:1", "logo.gif:2"}));
}

TEST_F(ImageResourceTest, FormulaNamesAndLongNames) {
  AppendValues({Value({Formula("\"a.gif\":\"b.gif\""), Formula("3"), Formula("0.5"), Literal(std::string(140, 'n'))})});
  const std::vector<std::string> names = Collect(0);
  ASSERT_EQ(names.size(), 4u);
  EXPECT_EQ(names[0], "a.gif;b.gif:0");
  EXPECT_EQ(names[1], "3:0");
  EXPECT_EQ(names[2], "0.5:0");
  EXPECT_EQ(names[3], std::string(131, 'n').append(":0"));
}

TEST_F(ImageResourceTest, MissingItemAndNotRichText) {
  EXPECT_TRUE(Collect(0).empty());
  AppendValues({Bytes{0, 5, 'x', 'y'}});
  std::uint16_t error = 0;
  EXPECT_EQ(CollectImageResourceNames(&item_, 0, &list_, 0, &error), 257);
  EXPECT_EQ(error, 20026);
}

TEST_F(ImageResourceTest, ResourceSizeLooksUpTheNameBeforeTheCommand) {
  NoteHandle design = 0;
  ASSERT_EQ(NoteCreate(db_, &design), 0);
  ASSERT_EQ(NoteSetClass(design, 4), 0);
  ASSERT_EQ(ItemSetText(design, "$TITLE", "logo.gif"), 0);
  ASSERT_EQ(ItemSetText(design, "$Flags", "i"), 0);
  ASSERT_EQ(NoteUpdate(design, 0), 0);
  const NoteId id = NoteGetId(design);
  NoteClose(design);
  const char* name = "logo.gif?OpenImageResource";
  NoteId found = 0;
  std::uint16_t w = 0, h = 40;
  EXPECT_EQ(GetImageResourceSize(session_.get(), db_, name, &found, &w, &h), 1u);
  EXPECT_EQ(found, id);
  EXPECT_STREQ(name, "logo.gif?OpenImageResource");
  EXPECT_EQ(h, 40);  // no measurement yet: the sizes stay as given
  EXPECT_EQ(GetImageResourceSize(session_.get(), db_, "other.gif", &found, nullptr, nullptr), 0u);
}

}  // namespace
}  // namespace vorta
