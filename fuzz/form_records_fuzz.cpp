// Form content and positioned content of rich text as a document may hold
// it: the input's first byte chooses the rendering options, the rest is a
// run of memory-form records (signature word, body length word, body).
// The renderer walks them (fields, keyword fields, layers, layout
// regions), every record is offered to the button, embedded-control and
// embedded-view handlers, and the paragraph definitions are merged.
#include <cstdio>
#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "fuzz/fuzz_support.h"
#include "fuzz/render_records.h"
#include "render/forms/forms.h"
#include "render/install.h"
#include "render/para/pab_merge.h"
#include "richtext/records/chain/core/record_chain.h"
#include "script/rendering/render_context.h"
#include "script/rendering/render_hooks.h"

using namespace vorta;

namespace {

Status Copy(RenderContext*, const RecordNode*) { return 0; }
Status Deliver(RenderContext*, const char*, std::uint32_t) { return 0; }
Status View(const EmbeddedViewRequest&, std::string* table) {
  *table = "<table></table>";
  return 0;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* /*argc*/, char*** /*argv*/) {
  fuzz::Session();
  fuzz::Sink();
  InstallRenderer();
  InstallEmbeddedViewExport(View);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const fuzz::InputScope scope;
  if (size < 1) return 0;
  const std::uint8_t flags = data[0];
  std::string options;
  if ((flags & 0x01) != 0) options += " OpenFormElement=Yes";
  if ((flags & 0x02) != 0) options += " TextButtons=Yes";
  if ((flags & 0x04) != 0) options += " PreserveSpaces=Yes PreserveTabs=3";
  if ((flags & 0x08) != 0) options += " SupportOutlook=Yes";
  if ((flags & 0x10) != 0) options += " PlimLinks=Yes";

  fuzz::RecordChain chain;
  fuzz::CutRecords(data, size, 1, &chain);
  std::deque<RecordNode>& nodes = chain.nodes;
  if (nodes.empty()) return 0;

  KeldoSession* session = fuzz::Session();
  auto context = std::make_unique<RenderContext>();
  ParseRenderOptions(session, context.get(), 0, 0, (flags & 0x20) != 0 ? "XHTML" : "HTML", options.c_str(),
                     static_cast<std::uint16_t>(options.size()), 0, nullptr);
  RenderContext& c = *context;
  std::vector<char> buffer(65407, '\0');
  c.run.session = session;
  c.run.outputBuffer = c.run.outputPosition = buffer.data();
  c.run.outputCapacity = c.run.outputLimit = 65406;
  c.run.outputFile = fuzz::Sink();
  c.run.baseFont[0] = 1;
  c.run.baseFont[3] = 10;
  if ((flags & 0x40) != 0) {
    c.run.passthruOperation = (flags & 0x80) != 0 ? 2 : 1;
    c.run.copyPassthruRecord = Copy;
    c.run.writePassthru = Deliver;
  }
  MergePabDefinitionsOf(session, &nodes.front(), &c);
  c.run.currentRecord = &nodes.front();
  c.run.lastRecord = &nodes.back();
  ProcessXMLStream(&c, 0, 0, 0);
  for (RecordNode& n : nodes) {
    c.run.currentRecord = &n;
    ProcessXMLButton(&c, 0);
    c.run.currentRecord = &n;
    ProcessXMLEmbeddedCtl(&c, 0);
    c.run.currentRecord = &n;
    ProcessXMLEmbeddedView(&c, 0);
    if (c.run.outputPosition - c.run.outputBuffer > 60000) c.run.outputPosition = c.run.outputBuffer;
  }
  FreeRenderContext(session, &c);
  return 0;
}
