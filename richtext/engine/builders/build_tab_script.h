// The browser script of tabbed tables, captioned tables and collapsible
// sections, stored in a note, and pass-through HTML text.
//
// WriteTabSwitchScriptItem replaces the note's "$HTMLCode" items with one
// composite item of two JavaScript events: the page-load script (event
// 15: the field-mode functions, the table and section functions, the
// element loader, then the caller's extra text) and the loaded-page call
// (event 13), each with its data part, then their two event entries. The
// script's line breaks are stored as NUL bytes. 0, lib::kRefused when the
// script passes what one data part holds (nothing changed), the
// platform's status of the allocation or of the append, or
// lib::kNoMemory when the block cannot be locked.
//
// AppendPassthruHtmlText writes a text run in the item's current font,
// between SigHtmlBegin and SigHtmlEnd unless the run's output is already
// inside a pass-through block. Length 0 measures the text. 0, or the
// first failing status of the writer.
#pragma once

#include <cstdint>

#include "platform/core/ids.h"
#include "platform/core/status.h"

namespace vorta {

struct OperationState;

// The most one data part of the script holds.
constexpr std::uint32_t kScriptPartMaximum = 20000;

Status WriteTabSwitchScriptItem(NoteHandle note, const char* extraScript);
Status AppendPassthruHtmlText(const char* text, std::uint16_t length, OperationState* state);

}  // namespace vorta
