/*
 * Finds an image resource by name and fills in missing sides of its size. The measuring is done
 * through a replaceable function pointer, shared by the whole process.
 */
#include "richtext/records/para/image_resource_size.h"

#include <string_view>

#include "platform/store/lookup/design.h"
#include "foundation/base/status.h"

namespace vorta {
namespace {

constexpr std::uint16_t kDesignClass = 4;
constexpr char kImageResourcePattern[] = "+i";

Status NotMeasured(KeldoSession*, DbHandle, NoteId, std::uint16_t*, std::uint16_t*) { return lib::kNotBuilt; }

// Never null, since InstallImageMeasure turns null back into NotMeasured; callers can therefore
// call it unchecked.
ImageMeasureFn gMeasure = &NotMeasured;

}  // namespace

void InstallImageMeasure(ImageMeasureFn measure) { gMeasure = measure != nullptr ? measure : &NotMeasured; }

Status MeasureImageResource(KeldoSession* session, DbHandle db, NoteId noteId, std::uint16_t* width,
                            std::uint16_t* height) {
  return gMeasure(session, db, noteId, width, height);
}

std::uint32_t GetImageResourceSize(KeldoSession* session, DbHandle db, const char* name, NoteId* noteId,
                                   std::uint16_t* width, std::uint16_t* height) {
  if (name == nullptr) return 0;
  std::string_view lookup(name);
  // A "?" wins over any "!": "a!b?c" is looked up as "a!b", and "pic!x" as "pic".
  std::size_t cut = lookup.rfind('?');
  if (cut == std::string_view::npos) cut = lookup.rfind('!');
  if (cut != std::string_view::npos) lookup = lookup.substr(0, cut);
  NoteId found = 0;
  if (DesignLookup(db, lookup, kDesignClass, kImageResourcePattern, &found) != 0) return 0;
  if (width != nullptr && height != nullptr) {
    // Measuring works on copies, so a failure leaves the caller's sides alone. Each side is filled
    // separately: 0 by 50 with a graphic of 200 by 100 becomes 200 by 50, without scaling.
    std::uint16_t w = *width;
    std::uint16_t h = *height;
    if (MeasureImageResource(session, db, found, &w, &h) == 0) {
      if (*width == 0) *width = w;
      if (*height == 0) *height = h;
    }
  }
  if (noteId != nullptr) *noteId = found;
  return 1;
}

}  // namespace vorta
