// The built-in pictures of a MIME export (link, section and checkbox
// icons, the collection's navigation bar and contents icon) and the
// document background, each a related part when the message uses it.
#pragma once

#include <cstdint>
#include <span>

#include "export/mime/mime_state.h"

namespace vorta {

struct RecordNode;

// One built-in icon of the image list: its kind, content id and GIF.
struct BuiltInIcon {
  std::uint32_t kind;
  const char* contentId;  // without brackets
  const char* picture;    // base64
};
// The eight icons in list order (the broken link shares kind 8 with the
// checked box).
std::span<const BuiltInIcon> BuiltInIcons();

// A base64 text in the lines of the export's output (ImageLineMode).
std::string Base64Lines(const MimeState& s, std::string_view base64);
// The line end inside a part's data: escaped in a JSON description.
std::string DataLineEnd(const MimeState& s);

// Only with a collection's rendering context: the navigation bar, then
// the contents icon, by the Capsule=, Threadmap= and IncludeTOC= options.
void WriteCollectionIcons(MimeState& s);
// The "$$BackgroundUsed" data URL of the note as "<_background_image>".
void WriteBackgroundPart(MimeState& s);
// One part for each link icon the renderer used.
void WriteUsedLinkIcons(MimeState& s);
// At a section bar: the collapse icon once, when the text uses it.
void WriteCollapseIcon(MimeState& s);
// At a paragraph definition: each checklist box once per export.
void WriteCheckboxIcons(MimeState& s, const RecordNode* definition);

}  // namespace vorta
