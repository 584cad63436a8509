// Element handlers for input and textarea elements, which become native
// field hotspots, and for CSS-positioned elements, which become layers.
#pragma once

#include <cstdint>

#include "platform/core/status.h"

namespace vorta {

struct OperationState;
struct ImportHtmlContext;
struct HtmlNode;

// 0 at once for other elements; else the status of the last record.
Status ConvertHtmlInputField(OperationState* state, ImportHtmlContext* context, HtmlNode* node, std::uint16_t level);
// The layer builder's status.
Status ConvertHtmlLayer(OperationState* state, ImportHtmlContext* context, HtmlNode* node, std::uint16_t level);

}  // namespace vorta
