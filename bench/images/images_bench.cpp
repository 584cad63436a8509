// Pictures in and out: a 5 MB JPEG file turned into image records against
// reading the file with fread, and the data: source of a 1 MB image
// against Base64Encode of its bytes.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "files/codecs/base64.h"
#include "foundation/base/session.h"
#include "platform/store/core/db.h"
#include "platform/store/core/note.h"
#include "render/images/graphic.h"
#include "render/install.h"
#include "render/base/output_text.h"
#include "render/base/render_work.h"
#include "richtext/records/chain/core/item_state.h"
#include "richtext/records/chain/core/record_chain.h"
#include "richtext/records/chain/writer/record_writer.h"
#include "richtext/records/para/image_records.h"
#include "script/rendering/render_context.h"
#include "tests/support/pictures.h"
#include "tests/support/temp_store.h"

namespace vorta {
namespace {

using test_support::DrawPicture;
using test_support::PictureKind;

// A noisy JPEG of at least `bytes`, drawn once.
const std::vector<std::uint8_t>& Jpeg(std::size_t bytes) {
  // The static buffer is shared by every caller and drawing goes on until it holds at least
  // `bytes`. The first try passes 1066 and 800 to DrawPicture, the next 1333 and 1000, since
  // `side` grows by 200. Once the buffer is large enough the loop is skipped and the same picture
  // is returned, so a later call with a smaller `bytes` would still get the larger one.
  static std::vector<std::uint8_t> jpeg;
  for (int side = 800; jpeg.size() < bytes; side += 200) jpeg = DrawPicture(PictureKind::Jpeg, side * 4 / 3, side).bytes;
  return jpeg;
}

// The JPEG written to disk once for both file benchmarks. `path` is built from `dir`, so `dir`
// must stay declared before it: members are initialised in declaration order, and the temporary
// store has to be open before the path is formed.
struct Store {
  std::string dir = test_support::OpenTempStore("bench-images");
  std::string path = dir + "/big.jpg";
  Store() {
    const std::vector<std::uint8_t>& jpeg = Jpeg(5u << 20);
    std::FILE* f = std::fopen(path.c_str(), "wb");
    std::fwrite(jpeg.data(), 1, jpeg.size(), f);
    std::fclose(f);
  }
  ~Store() { test_support::CloseTempStore(dir); }
};

// Built at the first call, which both callers make before their timed loop, so drawing and writing
// the file stay out of the measurements. It is destroyed at exit.
Store& TheStore() {
  static Store store;
  return store;
}

void BM_FreadJpegFile(benchmark::State& state) {
  Store& store = TheStore();
  const std::size_t size = Jpeg(5u << 20).size();
  // Into new memory each time, as a reader of the file into memory does.
  for (auto _ : state) {
    // The vector zeroes its memory inside the timed loop, so the first touch of those pages counts
    // along with the read.
    std::vector<std::uint8_t> buffer(size);
    std::FILE* f = std::fopen(store.path.c_str(), "rb");
    benchmark::DoNotOptimize(std::fread(buffer.data(), 1, buffer.size(), f));
    std::fclose(f);
  }
  state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(size));
}
BENCHMARK(BM_FreadJpegFile)->Unit(benchmark::kMillisecond);

void BM_ConvertJpegFileToRecords(benchmark::State& state) {
  Store& store = TheStore();
  auto session = test_support::NewSession();
  DbCreate("bench.rzd", "Bench");
  DbHandle db = 0;
  DbOpen("bench.rzd", &db);
  NoteHandle note = 0;
  NoteCreate(db, &note);
  for (auto _ : state) {
    // The state, item and writer are new in every pass, so records of an earlier pass never pile
    // up and each pass does the same work.
    ItemStateBlock itemState;
    ItemBase item;
    item.session = session.get();
    item.state = &itemState;
    item.dbHandle = db;
    item.noteHandle = note;
    item.fieldName = const_cast<char*>("Body");
    RecordWriter writer;
    writer.item = &item;
    writer.session = session.get();
    BeginOutputSegment(&writer);
    benchmark::DoNotOptimize(ConvertImageFileToRecords(store.path.c_str(), 2, &writer, ImageRecordOptions{}));
    // Freeing is kept off the clock, which leaves the conversion and the small setup before it as
    // the measured work.
    state.PauseTiming();
    ReleaseWriterHandles(&writer, 0);
    // The pointer is null when the conversion produced no records. Otherwise FreeParsedItem has to
    // run before KeldoFree, because it still needs the block that KeldoFree gives back.
    if (itemState.outputRecords != nullptr) {
      FreeParsedItem(session.get(), itemState.outputRecords);
      KeldoFree(session.get(), __LINE__, "bench", itemState.outputRecords);
    }
    state.ResumeTiming();
  }
  NoteClose(note);
  DbClose(db);
  state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(Jpeg(5u << 20).size()));
}
BENCHMARK(BM_ConvertJpegFileToRecords)->Unit(benchmark::kMillisecond);

// The records of a picture of `bytes` bytes in memory form.
struct PictureChain {
  // Both containers are deques because adding at the end leaves references to earlier elements
  // valid. The nodes point at each other and into the byte blocks, and a growing vector would move
  // them and leave those pointers dangling.
  std::deque<std::vector<std::uint8_t>> data;
  std::deque<RecordNode> nodes;
  // Puts a four-byte header before the body: the signature, then the length of the whole record
  // with the header counted, both low byte first. A body of 36 bytes gives length 40, stored as
  // 40, 0; signature 0xFF85 is stored as 0x85, 0xFF. The length field has 16 bits, so a body must
  // stay at or below 65,531 bytes. Record numbers start at 1.
  RecordNode* Add(std::uint16_t signature, std::vector<std::uint8_t> body) {
    std::vector<std::uint8_t>& d = data.emplace_back(4 + body.size());
    d[0] = static_cast<std::uint8_t>(signature);
    d[1] = static_cast<std::uint8_t>(signature >> 8);
    d[2] = static_cast<std::uint8_t>(d.size());
    d[3] = static_cast<std::uint8_t>(d.size() >> 8);
    std::copy(body.begin(), body.end(), d.begin() + 4);
    RecordNode& n = nodes.emplace_back();
    n.signature = signature;
    n.length = static_cast<std::uint32_t>(d.size());
    n.recordNumber = static_cast<std::uint32_t>(nodes.size());
    n.data = d.data();
    // The new node is already in the deque, so its predecessor is at size - 2. The first record
    // has none and is not linked here.
    if (nodes.size() > 1) {
      nodes[nodes.size() - 2].next = &n;
      n.previous = &nodes[nodes.size() - 2];
    }
    return &n;
  }
  // Writes the low `bytes` bytes of `v`, lowest first: 640 in two bytes becomes 0x80, 0x02. The
  // vector is not grown, so `at + bytes` must lie within it.
  static void Put(std::vector<std::uint8_t>& b, std::size_t at, std::uint32_t v, int bytes) {
    for (int i = 0; i < bytes; ++i) b[at + i] = static_cast<std::uint8_t>(v >> (8 * i));
  }
  // Offsets given to Put count from the body, four bytes less than in the finished record. The
  // order of the Add calls is the order of the chain.
  explicit PictureChain(const std::vector<std::uint8_t>& image) {
    Add(153, std::vector<std::uint8_t>(36));
    std::vector<std::uint8_t> header(20);
    Put(header, 4, 2, 2);
    Put(header, 6, 640, 2);
    Put(header, 8, 480, 2);
    Put(header, 12, static_cast<std::uint32_t>(image.size()), 4);
    Add(125, header);
    // One megabyte makes 103 segments: 102 of 10,240 bytes and a last one of 4,096. The segment
    // size also keeps each record, at most 10,252 bytes with both headers, within the 16-bit
    // length.
    for (std::size_t at = 0; at < image.size(); at += 10240) {
      const std::size_t n = std::min<std::size_t>(10240, image.size() - at);
      std::vector<std::uint8_t> segment(8 + n);
      Put(segment, 4, static_cast<std::uint32_t>(n), 2);
      Put(segment, 6, static_cast<std::uint32_t>(n), 2);
      std::copy(image.begin() + static_cast<std::ptrdiff_t>(at), image.begin() + static_cast<std::ptrdiff_t>(at + n),
                segment.begin() + 8);
      Add(124, segment);
    }
    std::vector<std::uint8_t> run{1, 0, 0, 10, 'x'};
    Add(0xFF85, run);
  }
};

// The first megabyte of the cached JPEG, cut at exactly 1,048,576 bytes. Both users of it take the
// image as plain bytes. The resize works on a copy, so the cached picture keeps its full size.
std::vector<std::uint8_t> OneMegabyte() {
  std::vector<std::uint8_t> image = Jpeg(5u << 20);
  image.resize(1u << 20);
  return image;
}

void BM_DataSourceOfOneMegabyte(benchmark::State& state) {
  InstallRenderer();
  KeldoSession session;
  SessionInit(&session);
  PictureChain chain(OneMegabyte());
  std::FILE* sink = std::fopen("/dev/null", "w");
  const std::string options = "DataImages=Max";
  // One byte longer than the capacity set below, which leaves room past the limit.
  std::string buffer(65407, '\0');
  RenderContext c;
  ParseRenderOptions(&session, &c, 0, 0, "HTML", options.c_str(), 0, 0, nullptr);
  c.run.session = &session;
  c.run.outputBuffer = c.run.outputPosition = buffer.data();
  c.run.outputCapacity = c.run.outputLimit = 65406;
  c.run.outputFile = sink;
  for (auto _ : state) {
    // Set again in every pass so that each one renders from the head of the chain, wherever the
    // previous pass left the current record.
    c.run.currentRecord = &chain.nodes.front();
    benchmark::DoNotOptimize(ProcessXMLGraphic(&c, 0, 1));
    RunOutputProtocol(&c, 0);
  }
  // The context is freed while the session is still alive, since the call needs both.
  FreeRenderContext(&session, &c);
  std::fclose(sink);
  SessionTeardown(&session);
  // Counts the image bytes, not the longer text made from them, so the rate compares directly with
  // BM_Base64EncodeOneMegabyte.
  state.SetBytesProcessed(state.iterations() * (1 << 20));
}
BENCHMARK(BM_DataSourceOfOneMegabyte)->Unit(benchmark::kMillisecond);

void BM_Base64EncodeOneMegabyte(benchmark::State& state) {
  const std::vector<std::uint8_t> image = OneMegabyte();
  // Allocated once before the loop, with a byte to spare beyond the encoded length, so the timed
  // part is the encoding alone.
  std::string text(Base64EncodedLength(static_cast<std::uint32_t>(image.size()), 0, 0) + 1, '\0');
  for (auto _ : state)
    benchmark::DoNotOptimize(Base64Encode(text.data(), static_cast<std::uint32_t>(text.size()), image.data(),
                                          static_cast<std::uint32_t>(image.size()), nullptr, 0, 0));
  state.SetBytesProcessed(state.iterations() * (1 << 20));
}
BENCHMARK(BM_Base64EncodeOneMegabyte)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace vorta
