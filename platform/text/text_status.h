// Statuses of the text services (0x1140-0x117F).
//
// Callers of the converters usually copy a text unchanged when a conversion
// fails, so these only need to be distinct and have a text.
#pragma once

#include "platform/core/status.h"

namespace vorta::st {
constexpr Status kCharsetUnsupported = kTextBase + 1;  // no converter for the id
constexpr Status kConvertFlags = kTextBase + 2;        // no or several directions in a flag word
constexpr Status kConvertFailed = kTextBase + 3;       // ICU refused the conversion
}  // namespace vorta::st
