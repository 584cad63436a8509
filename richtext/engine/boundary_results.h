// Answers that the boundary steps leave for the chunk's property reads
// after a run, and the cell colour that SetCellColor hands to its run.
// Kept beside the session (made on first use, freed by
// ReleaseBoundaryResults when the session ends).
#pragma once

#include <cstdint>

namespace vorta {

struct KeldoSession;

struct BoundaryResults {
  std::uint32_t hotspotTargetCount = 0;  // targets that lie inside a hotspot (InsideHotspot)
  std::uint16_t cellColorIndex = 0;      // SetCellColor: palette index, RGB value, colour flags
  std::uint32_t cellColorRgb = 0;
  std::uint16_t cellColorFlags = 0;
};

// The session's results; null for a null session or when memory is short.
BoundaryResults* BoundaryResultsOf(KeldoSession* session);
void ReleaseBoundaryResults(KeldoSession* session);

}  // namespace vorta
