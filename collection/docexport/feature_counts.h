// How many documents of a collection use rich-text features that the
// renderer draws better than the platform: 25 counters in the order of
// RenderingImproved's parameters.
#pragma once

#include <cstdint>

#include "richtext/records/scan/element_scans.h"

namespace vorta {

class KeldoCollection;

// Adds each document's features to `counters` (`perDocument` 1: one per
// document that has the feature, else the feature's count). `filter`: 'N'
// at a counter's place leaves it alone. `improved` and `examined` (may be
// null) count the documents with a feature and the documents read;
// documents that cannot be opened are skipped. 1 when `improved` is
// non-zero after the walk.
std::uint32_t CountRenderingFeatures(KeldoCollection* collection, const char* filter,
                                     RenderingFeatureCounts& counters, std::uint32_t perDocument,
                                     std::uint32_t* improved, std::uint32_t* examined);

}  // namespace vorta
