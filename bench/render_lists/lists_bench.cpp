// Rendering list paragraphs three levels deep, bullets and numbers mixed,
// with a plain paragraph between groups: 1,000 and 10,000 paragraphs.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <deque>
#include <string>
#include <vector>

#include "foundation/base/session.h"
#include "render/install.h"
#include "richtext/records/chain/record_chain.h"
#include "script/render_context.h"
#include "script/render_hooks.h"

namespace vorta {
namespace {

struct Chain {
  std::deque<std::vector<std::uint8_t>> bytes;
  std::deque<RecordNode> nodes;
  std::vector<RecordNode*> definitions;

  RecordNode* Add(std::uint16_t signature, const std::string& body, bool shortForm = false) {
    auto& d = bytes.emplace_back();
    if (shortForm) {
      d = {static_cast<std::uint8_t>(signature), static_cast<std::uint8_t>(body.size() + 2)};
    } else {
      d = {static_cast<std::uint8_t>(signature), static_cast<std::uint8_t>(signature >> 8), 0, 0};
    }
    d.insert(d.end(), body.begin(), body.end());
    if (!shortForm) {
      d[2] = static_cast<std::uint8_t>(d.size());
      d[3] = static_cast<std::uint8_t>(d.size() >> 8);
    }
    RecordNode& n = nodes.emplace_back();
    n.signature = signature;
    n.length = static_cast<std::uint32_t>(d.size());
    n.recordNumber = static_cast<std::uint32_t>(nodes.size());
    n.data = d.data();
    if (nodes.size() > 1) {
      nodes[nodes.size() - 2].next = &n;
      n.previous = &nodes[nodes.size() - 2];
    }
    return &n;
  }
  static std::string Word(std::uint16_t w) { return {static_cast<char>(w), static_cast<char>(w >> 8)}; }
  void Definition(std::uint16_t id, std::uint16_t first, std::uint16_t flags) {
    std::string b(88, '\0');
    auto put = [&](std::size_t at, std::uint16_t v) {
      b[at - 4] = static_cast<char>(v);
      b[at - 3] = static_cast<char>(v >> 8);
    };
    put(4, id), put(14, first), put(18, first), put(62, flags);
    definitions.push_back(Add(0xFF82, b));
  }
};

// Definitions: 1 plain, 2-4 bullets at three margins, 5-7 numbers.
void Build(Chain& c, int paragraphs) {
  c.Add(0x81, "", true);
  c.Definition(1, 1440, 0);
  for (std::uint16_t level = 0; level < 3; ++level) {
    c.Definition(static_cast<std::uint16_t>(2 + level), static_cast<std::uint16_t>(1440 + 720 * level), 0x0400);
    c.Definition(static_cast<std::uint16_t>(5 + level), static_cast<std::uint16_t>(1440 + 720 * level), 0x1000);
  }
  for (int i = 0; i < paragraphs; ++i) {
    const int level = (i / 3) % 3;
    const bool numbered = (i / 9) % 2 != 0;
    const std::uint16_t id = i % 30 == 0 ? 1 : static_cast<std::uint16_t>((numbered ? 5 : 2) + level);
    c.Add(0x81, "", true);
    c.Add(0x83, Chain::Word(id), true);
    c.Add(0xFF85, std::string{1, 0, 0, 10} + "List item text " + std::to_string(i));
  }
}

void BM_RenderLists(benchmark::State& state) {
  InstallRenderer();
  KeldoSession session;
  SessionInit(&session);
  Chain chain;
  Build(chain, static_cast<int>(state.range(0)));
  std::FILE* sink = std::fopen("/dev/null", "w");
  const std::string options;
  std::string buffer(65407, '\0');
  for (auto _ : state) {
    RenderContext c;
    ParseRenderOptions(&session, &c, 0, 0, "HTML", options.c_str(), 0, 0, nullptr);
    c.run.session = &session;
    c.run.outputBuffer = c.run.outputPosition = buffer.data();
    c.run.outputCapacity = c.run.outputLimit = 65406;
    c.run.outputFile = sink;
    c.run.baseFont[0] = 1;
    c.run.baseFont[3] = 10;
    c.run.currentRecord = &chain.nodes.front();
    c.run.lastRecord = &chain.nodes.back();
    c.run.paragraphDefinitions = chain.definitions.data();
    c.run.paragraphDefinitionCount = static_cast<std::uint16_t>(chain.definitions.size());
    const char head[] = "<!DOCTYPE html>\n<html><head><title>t</title>";
    std::copy(head, head + sizeof head - 1, c.run.outputPosition);
    c.run.outputPosition += sizeof head - 1;
    benchmark::DoNotOptimize(ProcessXMLStream(&c, 0, 0, 0));
    c.run.paragraphDefinitions = nullptr;
    FreeRenderContext(&session, &c);
  }
  std::fclose(sink);
  SessionTeardown(&session);
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_RenderLists)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace vorta

BENCHMARK_MAIN();
