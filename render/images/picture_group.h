// One picture of the rich text: the graphic record and the records that
// describe it, gathered once by the graphic handler and read by the source
// writers, with what the picture and its img tag need from the run.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "foundation/base/status.h"
#include "platform/core/ids.h"
#include "render/base/records.h"
#include "richtext/records/chain/core/record_chain.h"
#include "script/rendering/render_context.h"

namespace vorta {

namespace picture_sig {
constexpr std::uint16_t kPicture = 153, kImageHeader = 125, kImageSegment = 124, kBitmapHeader = 149;
constexpr std::uint16_t kBitmapSegment = 150, kColorTable = 151, kPatternTable = 152, kGraphicData = 0xFF87;
constexpr std::uint16_t kImageReference = 0xFFC4, kVerticalAlign = 223, kFloat = 224;
constexpr std::uint16_t kResourceReference = 0xFFF6, kAreaTarget = 0xFFF2;
}  // namespace picture_sig

// What an image reference record names: an attached file, or an address.
namespace image_reference {
constexpr std::uint16_t kAttachedFile = 1, kUrl = 4;
}  // namespace image_reference

// The open command of an image resource when the run names none.
constexpr char kOpenImageResource[] = "?OpenImageResource";

struct PictureGroup {
  RecordNode* graphic = nullptr;
  const RecordNode* imageHeader = nullptr;
  const RecordNode* bitmapHeader = nullptr;
  const RecordNode* imageReference = nullptr;
  const RecordNode* altText = nullptr;
  const RecordNode* caption = nullptr;
  const RecordNode* border = nullptr;
  const RecordNode* verticalAlign = nullptr;
  const RecordNode* floatRecord = nullptr;
  const RecordNode* imageMap = nullptr;
  const RecordNode* attributes = nullptr;
  std::uint16_t imageType = 1;
  // The attribute record's other attributes, quoted with AutoQuoteHTMLParams=;
  // NUL-terminated for the option readers.
  std::string attributeText;
  bool srcBegun = false, srcComplete = false, heightWritten = false, widthWritten = false;
  bool borderWritten = false;  // the source wrote a border attribute: no second one
  // The document's database path for server URLs: relative to the data
  // directory with "/" separators, and the URL base made from it.
  std::string relativePath, serverBase;
  Status status = 0;  // the last failing step; the element is still completed
};

struct ImageTypeNames {
  const char* media;      // data: URIs
  const char* extension;  // files and URLs
  const char* upper;      // alt texts
  int digit;              // content ids
};
const ImageTypeNames& TypeNames(std::uint16_t imageType);

// The document's database path (above), filled into the group.
void PrepareDatabasePath(RenderContext* c, PictureGroup* group);
// The universal id of the rendered note as 32 hex digits.
std::string UniversalIdText(const RenderContext* c);
// The note part of the universal id (its second word, then its first).
std::string NotePartText(const RenderContext* c);
// The rendered item's name ("" without an item).
const char* RenderItemName(const RenderContext* c);
// The database replica id of the rendered item (zeros without one).
ReplicaId RenderReplicaId(const RenderContext* c);
// Segment index and stored offset of a record: its own stored position
// when it carries one (`stored` set), else the segment holding it and the
// offset up to it.
struct StoredPlace {
  std::uint16_t segment = 0;
  std::uint32_t offset = 0;
  bool stored = false;
};
StoredPlace PlaceOf(const RenderContext* c, const RecordNode* record);

// The generated name of an image map without its own: shared by the map
// element and the img's usemap.
std::string GeneratedMapName(const RenderContext* c, const RecordNode* imageMap);

// A name from the document made into one path component: separators,
// ":", control characters and ".." become "_", and the length is bounded.
std::string SafeNameComponent(std::string_view name);

// The URL prefix rule: "file://" for a directory whose second character
// is ":", and "/" as separator after a non-empty directory.
struct UrlPrefix {
  const char* prefix;
  const char* directory;
  const char* separator;
};
UrlPrefix ImageUrlPrefix(const RenderContext* c, const PictureGroup& group);

// Creates the image directory once per run; false when it cannot be made.
bool ReadyImageDirectory(RenderContext* c);
// The image directory (ImageDirectory=, else the base path, else the
// temporary directory).
std::string ImageDirectoryText(const RenderContext* c);

// Delivers the pending text when `coming` more characters would pass the
// flush point.
void FlushBefore(RenderContext* c, std::uint32_t coming);

// The text of an image reference, alternate text or attribute record
// field at `at` of `length` bytes, within the record.
std::string_view RecordText(const RecordNode* record, std::uint32_t at, std::uint32_t length);

// True when the segments after an image header hold at least the data
// size it claims: a damaged header's size is never encoded or digested.
bool ImageBytesPresent(const RecordNode* header);

// The picture's src value, its closing quote and sometimes an alt text.
void WritePictureSource(RenderContext* c, PictureGroup* group);
// The src of a picture naming an image resource.
void WriteResourceSource(RenderContext* c, PictureGroup* group, const RecordNode* reference);

}  // namespace vorta

namespace vorta {
// Text from the document made safe inside a double-quoted attribute.
std::string AttributeSafe(std::string_view text);
// Text from the document as a valid id, in an XML name's form for XHTML 1.0.
std::string IdSafe(std::string_view text, bool xmlName);
// Text from the document made safe as an href.
std::string HrefText(const RenderContext* c, std::string_view url);
// An attachment caption in the figure form: asked for, and a page that has
// the figure element (HTML, or an EPUB page); XHTML 1.0 takes the table form.
inline bool FigureCaption(const RenderContext* c) {
  return (c->flags6 & rf6::kAttachCaptionFigure) != 0 &&
         (c->dialect != render_dialect::kXhtml || (c->flags5 & rf5::kEpubPage) != 0);
}
// The caption wrapper's end, the anchor's with it: the tag an attachment
// pushes when it opens the wrapper.
inline const char* CaptionClosing(const RenderContext* c) {
  return FigureCaption(c) ? "</a></figure>" : "</a></td></tr></table>";
}
// The name or address an image reference record holds.
inline std::string_view ImageReferenceText(const RecordNode* reference) {
  return RecordText(reference, 24, RecordWord(reference, 10));
}

}  // namespace vorta
