// The section builder: the head of a collapsible section at the run's
// current point (MakeSection, and sections of imported markup).
//
// BuildSectionRecords writes the section's paragraph (left aligned, a
// quarter inch out), the opening of its hotspot group, the section record
// with the title (the run's text1), title font, border style, expand rules
// and border colour, and the paragraph its body starts in. The caller
// writes the body and closes the hotspot (hotspot end 174 and its END).
//
// Options come from the running method's option string: BorderStyle=
// (#n, None, PostReply, Single, Double, Triple, TWO..., Shadow, Box,
// Caption, WindowCaption, Gradient, TAB, DIAGTAB), ExpandPreview=,
// ExpandEditing=, ExpandReading=, ExpandPrinting= (Auto-Expand,
// Auto-Collapse), Expanded=, BorderInvisible=, PreviewOnly=, EditorsOnly=,
// TitleHiddenExpanded= (Yes), BorderColor=. The title font is a 4-byte
// font id or null (the item's current font); the run's parsed font
// specification is applied to it. The border colour is BorderColor=, else
// the colour of the run's font text, else `callerColor` (with a title font),
// else black.
//
// 0, lib::kRefused for a title its record cannot hold (nothing written), or
// the first failing status of the writer.
#pragma once

#include <cstdint>

#include "platform/core/status.h"

namespace vorta {

struct OperationState;

Status BuildSectionRecords(OperationState* state, const char* titleFont, std::uint32_t callerColor);

}  // namespace vorta
