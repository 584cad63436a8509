// Texts of the compound-text statuses.
#include <array>

#include "platform/core/status.h"

namespace vorta {
namespace {

constexpr std::array kComposeTexts = {
    StatusTextEntry{st::kComposeItemName, "Rich text item name is empty or too long"},
    StatusTextEntry{st::kComposeBadRecords, "Rich text is damaged and cannot be rendered"},
};

// The constructor registers the table while the program's statics are initialised, so
// StatusTextView can answer for both codes without a call from elsewhere.
const struct ComposeTextsInit {
  ComposeTextsInit() { RegisterStatusTexts(kComposeTexts); }
} kComposeTextsInit;

}  // namespace
}  // namespace vorta
