// Identifiers shared by every platform area.
#pragma once

#include <cstdint>

namespace vorta {

using DbHandle = std::uint32_t;    // 0 = none; small numbers from a process-wide table
using NoteHandle = std::uint32_t;  // 0 = none
using NoteId = std::uint32_t;      // 0 = not yet saved

// A time-date: two words (see platform/time/timedate.h for their meaning).
struct TimeDate {
  std::uint32_t w[2] = {0, 0};
  friend bool operator==(const TimeDate&, const TimeDate&) = default;
};

// Universal id, 16 bytes as four words w0..w3. Bytes 0-7 are the file part
// (per database and process), bytes 8-15 the note part (the creation
// time-date).
// Text form: 32 upper-case hex digits of w1, w0, w3, w2.
struct Unid {
  std::uint32_t w[4] = {0, 0, 0, 0};
  friend bool operator==(const Unid&, const Unid&) = default;
};

// Originator id: the universal id plus the sequence number and time.
struct OriginatorId {
  Unid unid;
  std::uint32_t sequence = 0;
  TimeDate sequenceTime;
};

// Replica id, printed second word first.
struct ReplicaId {
  std::uint32_t w[2] = {0, 0};
  friend bool operator==(const ReplicaId&, const ReplicaId&) = default;
};

struct DbId {
  std::uint32_t w[2] = {0, 0};
};

}  // namespace vorta
