// Rendering options: any options string for each output kind, read into a
// context and released again.
#include <memory>

#include "fuzz/fuzz_support.h"
#include "script/rendering/render_context.h"

using namespace vorta;

// Set-up before the first input, so that it never counts as a leak of one.
extern "C" int LLVMFuzzerInitialize(int* /*argc*/, char*** /*argv*/) {
  fuzz::Session();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const fuzz::InputScope scope;
  if (size < 1) return 0;
  static const char* const kKinds[] = {"HTML", "XHTML", "TEXT", "MIME", "JSON", "XML", "RTF", ""};
  KeldoSession* session = fuzz::Session();
  const std::string options = fuzz::Texts(data + 1, size - 1, 1)[0];
  auto context = std::make_unique<RenderContext>();
  const std::uint32_t toFile = (data[0] >> 3) & 1;
  const std::string file = fuzz::DataDirectory() + "/render-out.html";
  ParseRenderOptions(session, context.get(), 0, (data[0] >> 4) & 1, kKinds[data[0] & 7], options.c_str(),
                     static_cast<std::uint16_t>(options.size()), toFile, toFile != 0 ? file.c_str() : nullptr);
  ResetRenderState(session, context.get());
  FreeRenderContext(session, context.get());
  return 0;
}
