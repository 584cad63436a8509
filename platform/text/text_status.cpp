/*
 * Registers the message texts of the conversion statuses from a static object's constructor.
 */
#include "platform/text/text_status.h"

#include <array>

namespace vorta {
namespace {

constexpr std::array kTextTexts = {
    StatusTextEntry{st::kCharsetUnsupported, "Character set is not supported"},
    StatusTextEntry{st::kConvertFlags, "Invalid character conversion flags"},
    StatusTextEntry{st::kConvertFailed, "Text could not be converted"},
};

// The table is constexpr, so it is ready before this constructor runs.
const struct TextTextsInit {
  TextTextsInit() { RegisterStatusTexts(kTextTexts); }
} kTextTextsInit;

}  // namespace
}  // namespace vorta
