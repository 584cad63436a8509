// Texts of the graphic conversion and conversion filter statuses.
#include <array>

#include "platform/core/status.h"

namespace vorta {
namespace {

// Pairs each status with the text shown for it. The array takes its size from the entries, so a
// new status needs only another line here.
constexpr std::array kGraphicTexts = {
    StatusTextEntry{st::kGraphicBadRecord, "Graphic record is damaged or out of order"},
    StatusTextEntry{st::kGraphicBadHeader, "Bitmap header is invalid"},
    StatusTextEntry{st::kGraphicNoHeader, "Bitmap data precedes its header"},
    StatusTextEntry{st::kGraphicOverrun, "Bitmap data exceeds the bitmap size"},
    StatusTextEntry{st::kGraphicIncomplete, "Bitmap data or colour table is incomplete"},
    StatusTextEntry{st::kGraphicBadColour, "Bitmap uses a colour missing from its colour table"},
    StatusTextEntry{st::kGraphicEncode, "Image could not be encoded"},
    StatusTextEntry{st::kFilterUnknownModule, "Conversion filter module not found"},
    StatusTextEntry{st::kFilterBadCall, "Invalid conversion filter call"},
    StatusTextEntry{st::kFilterBadImage, "File is not an image the filter can read"},
    StatusTextEntry{st::kFilterBadCdFile, "File is not a valid rich text file"},
};

// The constructor of this object registers the table during static initialization, so no other
// code here has to call for it. The table is constexpr and therefore complete before any
// constructor runs.
const struct GraphicTextsInit {
  GraphicTextsInit() { RegisterStatusTexts(kGraphicTexts); }
} kGraphicTextsInit;

}  // namespace
}  // namespace vorta
