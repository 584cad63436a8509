// Texts of the sibling-library stand-in's statuses.
#include <array>

#include "platform/core/status.h"

namespace vorta {
namespace {

constexpr std::array kAssistTexts = {
    StatusTextEntry{st::kAssistUnknownUrl, "URL not found"},
    StatusTextEntry{st::kAssistNoNetwork, "Network URLs are not fetched"},
    StatusTextEntry{st::kAssistBadUrl, "URL is malformed"},
    StatusTextEntry{st::kAssistWriteShort, "URL data was not taken in full"},
    StatusTextEntry{st::kAssistNotImage, "Data is not a GIF, PNG or JPEG image"},
    StatusTextEntry{st::kAssistCutHeader, "Image header is cut short"},
};

const struct AssistTextsInit {
  AssistTextsInit() { RegisterStatusTexts(kAssistTexts); }
} kAssistTextsInit;

}  // namespace
}  // namespace vorta
