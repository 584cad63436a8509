// Native bitmap to GIF through the graphic conversion: 2,000 x 2,000 and
// ten times the pixels (2,000 x 20,000), to compare in one run.
#include <benchmark/benchmark.h>

#include <vector>

#include "platform/graphic/bitmap_records.h"
#include "platform/graphic/graphic.h"
#include "platform/ods/cd_file.h"

namespace vorta {
namespace {

// Bands of 200 colours with some texture, as a picture has.
std::vector<std::uint8_t> BitmapCd(std::uint16_t width, std::uint16_t height) {
  std::vector<std::uint8_t> rgb, pixels;
  // The palette has three bytes per colour, and the third wraps at 256: entry 40 gets 280 - 256 =
  // 24.
  for (int i = 0; i < 200; ++i)
    rgb.insert(rgb.end(), {std::uint8_t(i), std::uint8_t(255 - i), std::uint8_t(i * 7)});
  pixels.reserve(std::size_t(width) * height);
  // The sum of a diagonal band and a small ripple is taken modulo 200, so each pixel is a valid
  // palette index. At x = 100, y = 28 it is 128 / 16 + 2800 % 5 = 8.
  for (std::uint32_t y = 0; y < height; ++y)
    for (std::uint32_t x = 0; x < width; ++x)
      pixels.push_back(std::uint8_t(((x + y) / 16 + (x * y) % 5) % 200));
  store::ByteWriter cd;
  cd.U8(1);
  cd.U8(0);
  AppendBitmapRecords(width, height, rgb, pixels, &cd);
  return cd.data();
}

// Reorders the enumerator's arguments for GraphicAddRecord. The state pointer carries one handle,
// 0 at first, through the records of a conversion.
Status Add(const std::uint8_t* record, std::uint16_t signature, std::uint32_t length, void* state) {
  return GraphicAddRecord(signature, record, length, static_cast<GraphicHandle*>(state));
}

// Drops the GIF data and adds up its length, so no file or buffer cost enters the timing.
Status CountBytes(void* user, const void*, std::uint32_t length) {
  *static_cast<std::size_t*>(user) += length;
  return st::kOk;
}

void BM_NativeBitmapToGif(benchmark::State& state) {
  const auto width = static_cast<std::uint16_t>(state.range(0));
  const auto height = static_cast<std::uint16_t>(state.range(1));
  const std::vector<std::uint8_t> cd = BitmapCd(width, height);
  std::size_t gifBytes = 0;
  for (auto _ : state) {
    GraphicHandle ctx = 0;
    // GraphicProduce runs only if the enumeration succeeded. The context is freed below on both
    // outcomes.
    if (EnumerateCdRecords(cd, Add, &ctx) != st::kOk || GraphicProduce(ctx, CountBytes, &gifBytes) != st::kOk)
      state.SkipWithError("conversion failed");
    GraphicFree(ctx);
  }
  state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()) * width * height);
  // gifBytes adds up over the iterations, so it is divided to give the size of one GIF.
  state.counters["gif_bytes"] = static_cast<double>(gifBytes) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_NativeBitmapToGif)->Args({2000, 2000})->Args({2000, 20000})->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace vorta
