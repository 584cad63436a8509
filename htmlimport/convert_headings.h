// What the heading steps give the block steps: the ends of p and
// blockquote give back the font a heading kept when the import has no
// style sheets (while fixedFontMode is set).
#pragma once

namespace vorta {

struct ConvertFrame;

// The kept text font becomes the current font again; the heading's fixed
// font, colour and size are cleared.
void RestoreHeadingFont(ConvertFrame& frame);

}  // namespace vorta
