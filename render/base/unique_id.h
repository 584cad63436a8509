// The run's unique id: a given folder name or the result of a formula for
// MHT output, otherwise the note's universal id in hexadecimal.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "script/rendering/render_context.h"

namespace vorta {

constexpr std::size_t kRunUniqueIdSize = 64;

void SetRunUniqueId(RenderContext* c, char (&out)[kRunUniqueIdSize]);

// The value's last path component, made safe as one folder name: no
// separators, no "..", no control bytes; empty when nothing usable is left.
std::string LastPathComponent(std::string_view value);

}  // namespace vorta
