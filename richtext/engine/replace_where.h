// Where ReplaceText and UserReplaceText look: the filter keywords of the
// script members and the bits the operation receives in arg3.
#pragma once

#include <cstdint>

#include "platform/core/status.h"

namespace vorta {

constexpr std::uint32_t kReplaceInText = 1;          // "TEXT": text runs
constexpr std::uint32_t kReplaceInNonText = 2;       // "NONTEXT": plain texts of other records
constexpr std::uint32_t kReplaceInFormulas = 4;      // "FORMULA": hotspot and section-title formulas
constexpr std::uint32_t kReplaceInHideFormulas = 8;  // "HIDEWHEN": paragraph hide formulas
constexpr std::uint32_t kReplaceInUrls = 16;         // "URL": addresses of URL hotspots
constexpr std::uint32_t kReplaceEverywhere = 31;     // "EVERYTHING"

// Reads a filter: each keyword found in it (case counts) adds its bits;
// "TEXT" counts only where it first occurs at the start or not after an
// "N", so the one inside "NONTEXT" does not. A null or empty filter is
// text runs alone. 0, or lib::kMissing (flags 0) when a non-empty filter names no
// keyword at all, so that the caller refuses it instead of replacing
// nothing.
Status ReplaceWhereFlags(const char* filter, std::uint32_t* flags);

}  // namespace vorta
