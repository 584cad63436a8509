// A record chain built in memory for the renderer's benchmarks, and one
// rendering run of it into /dev/null as the document writer prepares it.
#pragma once

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <deque>
#include <string>
#include <vector>

#include "foundation/base/session.h"
#include "render/install.h"
#include "richtext/records/chain/core/record_chain.h"
#include "script/rendering/render_context.h"
#include "script/rendering/render_hooks.h"

namespace vorta::bench {

// Owns the record bytes and the nodes that point into them. Both are deques because appending to a
// deque leaves its elements where they are, so `data`, `next`, `previous` and the pointers in
// `definitions` stay valid as the chain grows. A copy of a Chain would still point into the
// original.
struct Chain {
  std::deque<std::vector<std::uint8_t>> bytes;
  std::deque<RecordNode> nodes;
  std::vector<RecordNode*> definitions;

  // Appends one record and links it to the one before. The short form has a 2-byte header whose
  // length is a single byte, so its body can be at most 253 bytes; the long form has a 4-byte
  // header with a 16-bit length. Both lengths count the header: an empty short 0x81 is stored as
  // 0x81, 2.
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
    // Taken only after the body is inserted, since the insertion may move the vector's storage.
    n.data = d.data();
    if (nodes.size() > 1) {
      nodes[nodes.size() - 2].next = &n;
      n.previous = &nodes[nodes.size() - 2];
    }
    return &n;
  }
  // Low byte first. The braces build the string from a list of characters, so zero bytes are kept.
  static std::string Word(std::uint16_t w) { return {static_cast<char>(w), static_cast<char>(w >> 8)}; }
  static std::string Long(std::uint32_t v) { return Word(static_cast<std::uint16_t>(v)) + Word(static_cast<std::uint16_t>(v >> 16)); }
  // A definition with its first-line and left margins, justification and flags.
  void Definition(std::uint16_t id, std::uint16_t first, std::uint16_t flags, std::uint16_t justify = 0) {
    std::string b(88, '\0');
    // Offsets count from the start of the record, header included, hence the 4 taken off: `put(62,
    // flags)` writes b[58] and b[59].
    auto put = [&](std::size_t at, std::uint16_t v) {
      b[at - 4] = static_cast<char>(v);
      b[at - 3] = static_cast<char>(v >> 8);
    };
    put(4, id), put(6, justify), put(14, first), put(18, first), put(62, flags);
    definitions.push_back(Add(0xFF82, b));
  }
  // Four font bytes come before the text. The default face 1 and size 10 equal the base font that
  // RenderToSink sets.
  void Text(const std::string& text, std::uint8_t face = 1, std::uint8_t attributes = 0, std::uint8_t colour = 0,
            std::uint8_t size = 10) {
    Add(0xFF85, std::string{static_cast<char>(face), static_cast<char>(attributes), static_cast<char>(colour),
                            static_cast<char>(size)} +
                    text);
  }
};

// One top-level HTML run of the whole chain with `options`, written to `sink`.
inline Status RenderToSink(KeldoSession* session, Chain& chain, const std::string& options, std::string& buffer,
                           std::FILE* sink) {
  // A fresh context for each run, so one chain and one session can serve many runs.
  RenderContext c;
  ParseRenderOptions(session, &c, 0, 0, "HTML", options.c_str(), static_cast<std::uint16_t>(options.size()), 0,
                     nullptr);
  c.run.session = session;
  c.run.outputBuffer = c.run.outputPosition = buffer.data();
  // One byte less than the buffer holds: 65,407 bytes give a capacity of 65,406.
  c.run.outputCapacity = c.run.outputLimit = static_cast<std::uint32_t>(buffer.size() - 1);
  c.run.outputFile = sink;
  static constexpr const char* kFaces[] = {"Arial", "Times New Roman", "Courier New", "Verdana"};
  c.run.faceNames = kFaces;
  c.run.faceNameCount = 4;
  c.run.baseFont[0] = 1;
  c.run.baseFont[3] = 10;
  // The chain must hold at least one record, because front() and back() of an empty deque are
  // undefined.
  c.run.currentRecord = &chain.nodes.front();
  c.run.lastRecord = &chain.nodes.back();
  c.run.paragraphDefinitions = chain.definitions.data();
  c.run.paragraphDefinitionCount = static_cast<std::uint16_t>(chain.definitions.size());
  const char head[] = "<!DOCTYPE html>\n<html><head><title>t</title>";
  // The document's opening goes straight into the buffer, without its final NUL, and the position
  // moves past it so that the rendered output follows. The buffer must be longer than this text.
  std::copy(head, head + sizeof head - 1, c.run.outputPosition);
  c.run.outputPosition += sizeof head - 1;
  const Status s = ProcessXMLStream(&c, 0, 0, 0);
  // The array belongs to `chain`, which the next run uses again, so it is detached before the
  // context is freed.
  c.run.paragraphDefinitions = nullptr;
  FreeRenderContext(session, &c);
  return s;
}

// The benchmark body: a chain of state.range(0) paragraphs made by `build`,
// rendered once per iteration.
inline void RenderBenchmark(benchmark::State& state, void (*build)(Chain&, int), const std::string& options) {
  InstallRenderer();
  KeldoSession session;
  SessionInit(&session);
  Chain chain;
  // The chain is built once, before the loop, so the time measured is that of rendering alone.
  build(chain, static_cast<int>(state.range(0)));
  std::FILE* sink = std::fopen("/dev/null", "w");
  std::string buffer(65407, '\0');
  for (auto _ : state) benchmark::DoNotOptimize(RenderToSink(&session, chain, options, buffer, sink));
  std::fclose(sink);
  SessionTeardown(&session);
  // Reported as items per second: if time grows in step with size, the rate stays about the same
  // from 1,000 to 10,000.
  state.SetItemsProcessed(state.iterations() * state.range(0));
}

}  // namespace vorta::bench
