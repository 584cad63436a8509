// Where ReplaceText and UserReplaceText look: the bits the operation
// receives in arg3 for the filter keywords of the script members.
#pragma once

#include <cstdint>

namespace vorta {

constexpr std::uint32_t kReplaceInText = 1;          // "TEXT": text runs
constexpr std::uint32_t kReplaceInNonText = 2;       // "NONTEXT": plain texts of other records
constexpr std::uint32_t kReplaceInFormulas = 4;      // "FORMULA": hotspot and section-title formulas
constexpr std::uint32_t kReplaceInHideFormulas = 8;  // "HIDEWHEN": paragraph hide formulas
constexpr std::uint32_t kReplaceInUrls = 16;         // "URL": addresses of URL hotspots
constexpr std::uint32_t kReplaceEverywhere = 31;     // "EVERYTHING"

}  // namespace vorta
