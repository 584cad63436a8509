// The check, and on request the repair, of one embedded picture: the
// records that follow a graphic record (or the BEGIN that opens a picture)
// are walked, their findings checked, and each defect counted and reported
// under its scenario number.
//
// Verify mode (chunk_member::kVerifyGraphics) only counts and reports: the
// records are neither changed nor written. Fix mode
// (chunk_member::kFixupGraphics) mends the picture's records in the run's chain
// where a repair is known, splits a picture that holds two, and writes the
// records itself. The mode word (arg1) sets the verbosity: 0 counts the first
// defect of a picture (verify mode then ends its checks), 1 counts every
// defect, 2 also logs each message, 3 and above also shows it to the user.
// Defects are counted in the chunk session's first found-target word, pictures
// given up in its second.
#pragma once

#include <cstdint>

#include "foundation/base/status.h"
#include "platform/core/status.h"

namespace vorta {

struct OperationState;

// Fix mode gave a picture up: its records are written as they stand.
constexpr Status kPictureUnfixable = lib::kInvalid;

// The skip-through number then names the last record dealt with. 0 when
// the picture was checked or repaired; kPictureUnfixable; a writer's status.
Status RepairFaultyGraphics(const std::uint8_t* record, std::uint16_t signature, std::uint32_t length,
                            OperationState* state);

// Counts one defect of the run.
void CountGraphicDefect(OperationState* state);

}  // namespace vorta
