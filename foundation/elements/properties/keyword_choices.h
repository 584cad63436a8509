// Keyword fields as plain text: the choices of a keyword field (a field with
// a fixed list of choices) written as one text run, either every choice as
// "[x] label" / "(x) label" controls or only the selected choices as words.
#pragma once

#include <cstdint>
#include <string>

#include "foundation/elements/properties/record_fields.h"
#include "platform/core/status.h"

namespace vorta {

// The keyword record and the signatures of its neighbours in the chain (0
// where there is none).
struct KeywordFieldSite {
  RecordRef record;
  std::uint16_t previousSignature = 0;
  std::uint16_t nextSignature = 0;
};

// Mode 2 ends the line after every written choice but the record's last.
constexpr std::uint16_t kKeywordModeLinePerChoice = 2;

// The text of the choices; a NUL byte is a line break. `words` selects the
// words form. The text stops before a choice that would pass `capacity`.
std::string KeywordFieldText(const RecordRef& record, bool words, std::uint16_t mode,
                             std::size_t capacity);

// Appends one text run (its 8-byte header, then the text) through the
// operation's record writer; returns the writer's status.
using AppendTextRunFn = Status (*)(void* writer, const std::uint8_t* header, const char* text,
                                   std::uint32_t length);

// Writes the field's choices as a text run in place of the field. The words
// form is used after a hotspot begin record or before a control frame. The
// record's font id goes into `defaultTextHeader` (8 bytes: signature, length,
// font id), which heads the run. `style` does not change the output.
// lib::kInvalid without a site or record; the append's status when text was written;
// else 0.
Status RenderKeywordFieldAsText(const KeywordFieldSite* site, std::uint16_t style,
                                std::uint16_t mode, std::uint8_t* defaultTextHeader,
                                AppendTextRunFn append, void* writer);

}  // namespace vorta
