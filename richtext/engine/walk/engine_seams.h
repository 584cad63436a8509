// The engine's run-wide switch and counters that tests and benchmarks set
// or read: whether runs keep chains and resume saved walks, and how often
// the shortcuts were taken since the process started.
#pragma once

#include <atomic>
#include <cstdint>

namespace vorta {

// false runs every operation over the whole chain with a commit after it
// (the full rewrite); true (the default) keeps chains and resumes saved
// walks.
inline bool KeepChains = true;
// Runs over an ordinal chunk started from a saved walk.
inline std::atomic<std::uint64_t> OrdinalResumeCount{0};
// Runs that spliced their tail.
inline std::atomic<std::uint64_t> SplicedRunCount{0};

}  // namespace vorta
