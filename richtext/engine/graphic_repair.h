// The check of one embedded picture: the records that follow a graphic
// record (or the BEGIN that opens a picture) are walked, their findings
// checked, and each defect counted and reported under its scenario number.
//
// Verify mode (operation 2823) only counts and reports: the records are
// neither changed nor written. The mode word (arg1) sets the verbosity: 0
// counts the first defect of a picture and ends its checks, 1 counts every
// defect, 2 also logs each message, 3 and above also shows it to the user.
// Defects are counted in the chunk session's first found-target word.
#pragma once

#include <cstdint>

#include "platform/core/status.h"

namespace vorta {

struct OperationState;

// 0 when the picture was checked; the skip-through number then names the
// picture's last record. Fix mode (operation 2822) is not built: lib::kNotBuilt.
Status RepairFaultyGraphics(const std::uint8_t* record, std::uint16_t signature, std::uint32_t length,
                            OperationState* state);

}  // namespace vorta
