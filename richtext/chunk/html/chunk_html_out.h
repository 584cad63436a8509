// Internal to the chunk document writer: its pieces written at the
// context's write position, each whole or not at all.
#pragma once

#include <cstdint>
#include <string_view>

#include "foundation/base/session.h"
#include "script/rendering/render_context.h"

namespace vorta {

struct DocumentOut {
  KeldoSession* session = nullptr;
  RenderContext* c = nullptr;
  bool full = false;  // a piece did not fit; nothing after it is written

  std::uint32_t pending() const;
  std::uint32_t room() const;  // bytes free, the closing NUL kept
  // Bytes already in the output set.
  bool put(std::string_view bytes);
  bool putf(const char* format, ...) __attribute__((format(printf, 2, 3)));
  // Platform text, converted into the output set.
  bool putPlatform(std::string_view text);
  // Platform text with " & ' < > as entities, converted.
  bool putEscaped(std::string_view text);
};

// The thread map of the export state's thread (written when the export
// state has one and "Threadmap=" is not "No").
void WriteThreadMap(DocumentOut& out, const char* options, const char* threadmapValue);

}  // namespace vorta
