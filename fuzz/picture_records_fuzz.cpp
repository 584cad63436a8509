// Pictures in rich text as a document may hold them: the input's first two
// bytes choose the rendering options and the image handling, the rest is a
// run of memory-form records (signature word, body length word, body) that
// the renderer walks, with its pictures, maps, attributes and references.
#include <cstdlib>
#include <string>

#include "fuzz/render_records.h"
#include "platform/store/core/db.h"
#include "render/install.h"

using namespace vorta;

namespace {

DbHandle Database() {
  static DbHandle db = [] {
    fuzz::DataDirectory();
    DbHandle d = 0;
    if (DbCreate("pictures.rzd", "Fuzz") != 0 || DbOpen("pictures.rzd", &d) != 0) std::abort();
    std::atexit([] { DbCloseAll(); });
    return d;
  }();
  return db;
}

}  // namespace

// Set-up before the first input, so that it never counts as a leak of one.
extern "C" int LLVMFuzzerInitialize(int* /*argc*/, char*** /*argv*/) {
  fuzz::Session();
  Database();
  fuzz::Sink();
  InstallRenderer();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const fuzz::InputScope scope;
  if (size < 2) return 0;
  const std::uint8_t flags = data[0];
  static const char* const kModes[] = {"", "ImageHandling=DISK", "ImageHandling=RESOURCE", "ImageHandling=IGNORE"};
  std::string options = kModes[data[1] & 3];
  if ((flags & 0x01) != 0) options += " DataImages=Max";
  if ((flags & 0x02) != 0) options += " AutoQuoteHTMLParams=Yes";
  if ((flags & 0x04) != 0) options += " RespectHiddenFormulas=Yes WebMode=Yes";
  if ((flags & 0x08) != 0) options += " ImageUseName=Yes ImageMD5AsName=Yes";
  if ((flags & 0x10) != 0) options += " WAICompliant=Yes";
  if ((flags & 0x20) != 0) options += " StandardFontTags=Yes";
  options += " ImageDirectory=" + fuzz::DataDirectory() + "/images";

  fuzz::RecordChain chain;
  fuzz::CutRecords(data, size, 2, &chain);
  fuzz::RenderRecords(chain, options, Database(), 0, [&](RenderContext& c) {
    if ((flags & 0x40) != 0) c.mimeMode = 1;
    if ((flags & 0x80) != 0) c.flags5 |= rf5::kEpubPage;
  });
  return 0;
}
