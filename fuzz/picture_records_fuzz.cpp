// Pictures in rich text as a document may hold them: the input's first two
// bytes choose the rendering options and the image handling, the rest is a
// run of memory-form records (signature word, body length word, body) that
// the renderer walks, with its pictures, maps, attributes and references.
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "fuzz/fuzz_support.h"
#include "platform/store/db.h"
#include "render/install.h"
#include "richtext/records/chain/item_state.h"
#include "richtext/records/chain/record_chain.h"
#include "script/render_context.h"
#include "script/render_hooks.h"

using namespace vorta;

namespace {

DbHandle Database() {
  static DbHandle db = [] {
    fuzz::DataDirectory();
    DbHandle d = 0;
    if (DbCreate("pictures.nsf", "Fuzz") != 0 || DbOpen("pictures.nsf", &d) != 0) std::abort();
    std::atexit([] { DbCloseAll(); });
    return d;
  }();
  return db;
}

std::FILE* Sink() {
  static std::FILE* sink = std::fopen("/dev/null", "w");
  return sink;
}

}  // namespace

// Set-up before the first input, so that it never counts as a leak of one.
extern "C" int LLVMFuzzerInitialize(int* /*argc*/, char*** /*argv*/) {
  fuzz::Session();
  Database();
  Sink();
  InstallRenderer();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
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

  std::deque<std::vector<std::uint8_t>> bytes;
  std::deque<RecordNode> nodes;
  for (std::size_t at = 2; at + 4 <= size;) {
    const std::uint16_t signature = static_cast<std::uint16_t>(data[at] | (data[at + 1] << 8));
    std::size_t length = static_cast<std::size_t>(data[at + 2] | (data[at + 3] << 8));
    at += 4;
    if (length > size - at) length = size - at;
    std::vector<std::uint8_t>& record = bytes.emplace_back(data + at - 4, data + at + length);
    record[2] = static_cast<std::uint8_t>(record.size());
    record[3] = static_cast<std::uint8_t>(record.size() >> 8);
    at += length;
    RecordNode& n = nodes.emplace_back();
    n.signature = signature;
    n.length = static_cast<std::uint32_t>(record.size());
    n.recordNumber = static_cast<std::uint32_t>(nodes.size());
    n.data = record.data();
    if (nodes.size() > 1) {
      nodes[nodes.size() - 2].next = &n;
      n.previous = &nodes[nodes.size() - 2];
    }
  }
  if (nodes.empty()) return 0;

  KeldoSession* session = fuzz::Session();
  auto context = std::make_unique<RenderContext>();
  ParseRenderOptions(session, context.get(), 0, 0, "HTML", options.c_str(), static_cast<std::uint16_t>(options.size()), 0,
                     nullptr);
  RenderContext& c = *context;
  if ((flags & 0x40) != 0) c.mimeMode = 1;
  if ((flags & 0x80) != 0) c.flags5 |= rf5::kEpubPage;
  std::vector<char> buffer(65407, '\0');
  c.run.session = session;
  c.run.outputBuffer = c.run.outputPosition = buffer.data();
  c.run.outputCapacity = c.run.outputLimit = 65406;
  c.run.outputFile = Sink();
  c.run.baseFont[0] = 1;
  c.run.baseFont[3] = 10;
  ItemBase item;
  char name[] = "Body";
  item.fieldName = name;
  item.dbHandle = Database();
  c.run.renderItem = &item;
  c.run.currentRecord = &nodes.front();
  c.run.lastRecord = &nodes.back();
  ProcessXMLStream(&c, 0, 0, 0);
  FreeRenderContext(session, &c);
  return 0;
}
