// Native graphic conversion: native bitmap records in, a GIF out.
//
// The caller adds the records of one bitmap run in stored form, one at a
// time; the first successful call creates the context and returns its
// handle. Then it produces the image through a write callback and frees the
// context. Record layouts: bitmap_layout.h. A record of signature 197 gives
// st::kGraphicSkip and changes nothing. The same records always give the
// same GIF bytes.
#pragma once

#include <cstdint>

#include "platform/core/status.h"

namespace vorta {

using GraphicHandle = std::uint32_t;  // 0 = none

// `record` holds `length` bytes: the whole stored record, header included.
Status GraphicAddRecord(std::uint16_t signature, const void* record, std::uint32_t length,
                        GraphicHandle* ctx);

// Called once with the whole GIF; a non-zero result is returned as is.
using GraphicWriteFn = Status (*)(void* user, const void* data, std::uint32_t length);
Status GraphicProduce(GraphicHandle ctx, GraphicWriteFn write, void* user);

Status GraphicFree(GraphicHandle ctx);

}  // namespace vorta
