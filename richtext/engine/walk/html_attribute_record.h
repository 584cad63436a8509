// The HTML attribute record of an element (a table, cell, hotspot, layer
// or link).
#pragma once

#include <cstdint>

#include "foundation/elements/properties/option_readers.h"
#include "platform/core/status.h"

namespace vorta {

struct KeldoSession;
struct RecordWriter;

// An HTML attribute record (table or cell) from prefix + "HTMLId=" ...;
// appended, padded to even, only when an attribute was given. No value is
// cut: the record has room for all six at their longest, translated.
Status AppendHtmlAttributeRecord(KeldoSession* session, RecordWriter* writer, std::uint16_t signature,
                                 const char* prefix, const char* options,
                                 OptionTextSet set = OptionTextSet::kPlatform);

}  // namespace vorta
