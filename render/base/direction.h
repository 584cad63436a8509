// The writing direction of a block or a run. A package's page may set no
// direction in its styles (a reader takes it from the markup alone): there
// its elements carry a dir attribute, and the styles leave it out.
#pragma once

#include <string>

#include "render/base/context_checks.h"

namespace vorta {

inline bool DirectionInStyles(const RenderContext* c) { return !IsEpubRun(c); }

// The dir attribute, with its leading blank, of an element on a package's
// page: right to left, or left to right once a right-to-left one was
// written before it (as the styles reset it); nothing elsewhere.
inline std::string DirAttribute(const RenderContext* c, bool rightToLeft, bool rightToLeftWritten) {
  if (DirectionInStyles(c)) return {};
  if (rightToLeft) return " dir=\"rtl\"";
  return rightToLeftWritten ? " dir=\"ltr\"" : "";
}

}  // namespace vorta
