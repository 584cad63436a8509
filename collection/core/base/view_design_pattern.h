// The design-flags pattern that finds view notes in a design lookup.
#pragma once

namespace vorta {

inline constexpr char kViewDesignPattern[] = "-G40^";

}  // namespace vorta
