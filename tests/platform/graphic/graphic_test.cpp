// Native graphic conversion: native bitmap records in, a GIF out.
#include "platform/graphic/graphic.h"

#include <functional>

#include "platform/graphic/bitmap_layout.h"
#include "platform/store/base/bytes.h"
#include "tests/platform/graphic/bitmap_fixture.h"

namespace vorta::testing {
namespace {

TEST(GraphicTest, GifDecodesToTheBitmapsSizeAndPixels) {
  // Odd sizes: rows run across segment borders and the last segment is odd.
  const Image im = Bands(333, 97, 7);
  Bytes gif;
  ASSERT_EQ(GifOf(CdOf(im), &gif), st::kOk);
  GdImage decoded = DecodeGif(gif);
  ASSERT_TRUE(decoded);
  // Both sizes are asserted first because the loops below index the decoded image with the
  // source's height and width.
  ASSERT_EQ(gdImageSX(decoded.get()), 333);
  ASSERT_EQ(gdImageSY(decoded.get()), 97);
  // Walks 333 x 97 = 32301 pixels. The assert inside ends the test at the first wrong one, so a
  // shifted row gives one message and not thousands.
  for (int y = 0; y < im.height; ++y)
    for (int x = 0; x < im.width; ++x)
      ASSERT_EQ(RgbAt(decoded.get(), x, y), RgbAt(im, x, y)) << x << "," << y;

  // A second conversion of the same records must give identical bytes, so the output may not
  // depend on the context handle, the time or anything left by the first run.
  Bytes again;
  ASSERT_EQ(GifOf(CdOf(im), &again), st::kOk);
  EXPECT_EQ(again, gif);
}

TEST(GraphicTest, FurtherDataRecordIsSkippedAndTheImageStillComes) {
  const Image im = Bands(16, 16, 2);
  GraphicHandle ctx = 0;
  Fed fed;
  // Feeds the whole image, so fed.ctx is a complete context before the further record is offered
  // to it.
  ASSERT_EQ(EnumerateCdRecords(CdOf(im), FeedRecord, &fed), st::kOk);
  // A 2-byte signature and a 4-byte length make a header of 6, and 4 bytes of data bring the
  // record to the 10 passed as its length below.
  Bytes extra(bitmap::kLongHeaderSize + 4, 0);
  store::PutU16(extra.data(), bitmap::kSigBitmapExtra);
  store::PutU32(extra.data() + 2, static_cast<std::uint32_t>(extra.size()));
  EXPECT_EQ(GraphicAddRecord(bitmap::kSigBitmapExtra, extra.data(), 10, &fed.ctx), st::kGraphicSkip);
  EXPECT_EQ(GraphicAddRecord(bitmap::kSigBitmapExtra, extra.data(), 10, &ctx), st::kGraphicSkip);
  EXPECT_EQ(ctx, 0u);  // a skipped first record creates no context
  Bytes gif;
  EXPECT_EQ(GraphicProduce(fed.ctx, CollectGif, &gif), st::kOk);
  EXPECT_TRUE(DecodeGif(gif));
  EXPECT_EQ(GraphicFree(fed.ctx), st::kOk);
  // The first free ended the handle, so a second one must be answered with a status.
  EXPECT_EQ(GraphicFree(fed.ctx), st::kBadHandle);
}

// The records of a fixture, each with its bytes, to be damaged one way.
using Records = std::vector<Bytes>;

// Copies the records out of the fixture stream, leaving out the graphic record, so that a case can
// resize, drop or repeat one. The lambda captures nothing, which lets it pass as the plain
// callback; the vector reaches it through state.
Records RecordsOf(const Image& im) {
  Records r;
  auto keep = [](const std::uint8_t* rec, std::uint16_t sig, std::uint32_t len, void* state) -> Status {
    if (sig != bitmap::kSigGraphic) static_cast<Records*>(state)->emplace_back(rec, rec + len);
    return st::kOk;
  };
  // EXPECT and not ASSERT, since a fatal assertion cannot be used in a function that returns a
  // value.
  EXPECT_EQ(EnumerateCdRecords(CdOf(im), keep, &r), st::kOk);
  return r;  // header, colour table, segments
}

// Adds the records in order and gives the first status that is not OK; the image is produced if
// all were accepted. A case therefore sees one status, whether adding or producing found the
// damage.
Status Convert(const Records& records) {
  GraphicHandle ctx = 0;
  Status s = st::kOk;
  for (const Bytes& r : records) {
    s = GraphicAddRecord(store::GetU16(r.data()), r.data(), static_cast<std::uint32_t>(r.size()), &ctx);
    if (s != st::kOk) break;
  }
  Bytes gif;
  if (s == st::kOk) s = GraphicProduce(ctx, CollectGif, &gif);
  // A context may exist although a later record failed, so it is freed on that path too; 0 means
  // none was created.
  if (ctx != 0) GraphicFree(ctx);
  return s;
}

// The offset counts from the first byte of the record, its header included.
void SetWord(Bytes* r, std::size_t at, std::uint16_t v) { store::PutU16(r->data() + at, v); }

TEST(GraphicTest, DamagedRecordsGiveAStatus) {
  struct Case {
    const char* what;
    std::function<void(Records&)> damage;
    Status want;
  };
  // Fixture: 40 x 300 pixels over 5 colours, two segments.
  const Case cases[] = {
      {"intact", [](Records&) {}, st::kOk},
      {"header cut short",
       [](Records& r) {
         // Bytes and stored length are both set to 20, so they agree and the header's own
         // shortness is the one thing wrong. The next case covers a length that disagrees with the
         // bytes.
         r[0].resize(20);
         store::PutU32(r[0].data() + 2, 20);
       },
       st::kGraphicBadRecord},
      {"length past the bytes",
       [](Records& r) { store::PutU32(r[2].data() + 2, static_cast<std::uint32_t>(r[2].size() + 1)); },
       st::kGraphicBadRecord},
      {"width 0", [](Records& r) { SetWord(&r[0], bitmap::kWidthAt, 0); }, st::kGraphicBadHeader},
      {"4 bits per pixel", [](Records& r) { SetWord(&r[0], bitmap::kBitsPerPixelAt, 4); },
       st::kGraphicBadHeader},
      {"no colours", [](Records& r) { SetWord(&r[0], bitmap::kColorsAt, 0); }, st::kGraphicBadHeader},
      {"300 colours", [](Records& r) { SetWord(&r[0], bitmap::kColorsAt, 300); }, st::kGraphicBadHeader},
      {"too many pixels",
       [](Records& r) {
         // 65535 x 65535 is 4294836225, which still fits an unsigned 32-bit product but not a
         // signed one.
         SetWord(&r[0], bitmap::kWidthAt, 65535);
         SetWord(&r[0], bitmap::kHeightAt, 65535);
       },
       st::kGraphicBadHeader},
      {"segment before its header", [](Records& r) { r.erase(r.begin()); }, st::kGraphicNoHeader},
      {"second header", [](Records& r) { r.push_back(r[0]); }, st::kGraphicBadRecord},
      {"segment size past its record", [](Records& r) { SetWord(&r[2], bitmap::kSegmentDataSizeAt, 60000); },
       st::kGraphicBadRecord},
      {"more pixels than the header", [](Records& r) { r.push_back(r[2]); }, st::kGraphicOverrun},
      {"a segment missing", [](Records& r) { r.pop_back(); }, st::kGraphicIncomplete},
      {"no colour table", [](Records& r) { r.erase(r.begin() + 1); }, st::kGraphicIncomplete},
      {"colour table shorter than declared",
       [](Records& r) {
         // Three colours of 4 bytes after the 6 fixed bytes give the 18 stored as the length. The
         // record is whole in itself, and falls short only of the 5 colours the header declares.
         r[1].resize(bitmap::kColorTableSize + 3 * 4);
         store::PutU32(r[1].data() + 2, 18);
       },
       st::kGraphicIncomplete},
      {"pixels past the colour table", [](Records& r) { SetWord(&r[0], bitmap::kColorsAt, 3); },
       st::kGraphicBadColour},
  };
  const Records intact = RecordsOf(Bands(40, 300, 5));
  // The cases index and erase by position: 0 header, 1 colour table, 2 and 3 segments. Any other
  // count would make them damage the wrong record.
  ASSERT_EQ(intact.size(), 4u);
  for (const Case& c : cases) {
    // Each case damages its own copy, so no damage carries over to the next.
    Records r = intact;
    c.damage(r);
    EXPECT_EQ(Convert(r), c.want) << c.what;
  }
  GraphicHandle none = 0;
  // A record whose own signature is not the one it is added as.
  EXPECT_EQ(GraphicAddRecord(bitmap::kSigBitmapSegment, intact[0].data(), 38, &none), st::kGraphicBadRecord);
  EXPECT_EQ(GraphicAddRecord(bitmap::kSigBitmapHeader, nullptr, 38, &none), st::kBadArgument);
  EXPECT_EQ(GraphicProduce(12345, CollectGif, nullptr), st::kBadHandle);
}

}  // namespace
}  // namespace vorta::testing
