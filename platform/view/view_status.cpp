// Texts of the view index statuses.
#include <array>

#include "platform/core/status.h"

namespace vorta {
namespace {

constexpr std::array kViewTexts = {
    StatusTextEntry{st::kViewBadFormat, "View format or collation is damaged"},
    StatusTextEntry{st::kViewNotView, "Note is not a view"},
    StatusTextEntry{st::kViewBadPosition, "Position does not name an entry of the view"},
};

const struct ViewTextsInit {
  ViewTextsInit() { RegisterStatusTexts(kViewTexts); }
} kViewTextsInit;

}  // namespace
}  // namespace vorta
