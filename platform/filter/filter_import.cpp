// The built-in image imports: image file in, CD file with a native bitmap out.
#include "platform/filter/filter_modules.h"
#include "platform/graphic/bitmap_records.h"
#include "platform/graphic/image_decode.h"
#include "platform/os/os_file.h"
#include "platform/store/base/bytes.h"

namespace vorta {
namespace {

constexpr std::uint64_t kMaxImageFile = 64u << 20;

Status ImportImage(ImageFormat format, FilterWork* work, std::uint16_t call, FilterModule module,
                   const char* file) {
  if (Status s = CheckFilterCall(work, call, module, file); s != st::kOk) return s;
  std::vector<std::uint8_t> bytes;
  if (Status s = OsReadFile(file, &bytes, kMaxImageFile); s != st::kOk) return s;
  PaletteImage image;
  if (Status s = DecodeToPalette(format, bytes, &image); s != st::kOk) return s;
  store::ByteWriter cd;
  cd.U8(1);
  cd.U8(0);
  AppendGraphicRecord(&cd);
  if (Status s = AppendBitmapRecords(image.width, image.height, image.rgb, image.pixels, &cd); s != st::kOk)
    return s;
  return OsWriteFile(work->fileName, cd.data());
}

}  // namespace

Status ImportJpegEntry(FilterWork* work, std::uint16_t call, FilterModule module, const char*,
                       const char* file) {
  return ImportImage(ImageFormat::Jpeg, work, call, module, file);
}

Status ImportGifEntry(FilterWork* work, std::uint16_t call, FilterModule module, const char*,
                      const char* file) {
  return ImportImage(ImageFormat::Gif, work, call, module, file);
}

Status ImportBmpEntry(FilterWork* work, std::uint16_t call, FilterModule module, const char*,
                      const char* file) {
  return ImportImage(ImageFormat::Bmp, work, call, module, file);
}

}  // namespace vorta
