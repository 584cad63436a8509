// The pictures of an EPUB page written into its package: the graphics of
// the rich text as image entries, and the icons of its attachments.
#pragma once

#include <string>
#include <vector>

#include "platform/store/core/note.h"

namespace vorta {

class KeldoRTItem;
struct ZipStorage;

// The item's GIF, JPEG and PNG graphics as entries of `folder` (ending in
// "/"), named as the page's links name them: "<UNID>-<item><segment>_<offset>"
// of `document`, the note the item shows. Each entry written is added to
// `entries`.
void WritePackageGraphics(KeldoRTItem* item, NoteHandle document, ZipStorage* zip, const std::string& folder,
                          std::vector<std::string>* entries);

// The icons of the item's attachments, under `page` (the page's entry name
// less its extension), as the page links them; answers their manifest
// lines, with hrefs from the archive's root.
std::string WritePackageAttachmentIcons(KeldoRTItem* item, ZipStorage* zip, const std::string& page);

}  // namespace vorta
