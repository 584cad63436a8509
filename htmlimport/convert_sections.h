// What the block start of a div asks of the section, layer and
// pass-through steps: a div with CSS positioning becomes a layer, and a
// div holding the system's own section markup a collapsible section.
#pragma once

namespace vorta {

struct ConvertFrame;

// True when the div has CSS positioning: a layer is written unless it is
// hidden, and the block start ends (the children are converted).
bool ConvertLayerStart(ConvertFrame& frame);
// True when the div wrote a section with a first header text: the block
// start ends. A section without one goes on with the block's paragraph.
// The div's end closes a section its start wrote (ConvertSectionEnd).
bool ConvertSectionStart(ConvertFrame& frame);

}  // namespace vorta
