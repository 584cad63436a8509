// Paragraph definitions used by the paragraph tests.
#pragma once

#include "richtext/records/para/pab_definition.h"

namespace vorta::testing {

// The default definition of a blank rich-text item.
inline PabDefinition BlankItemPab() {
  PabDefinition p;
  p.Length = kPabLengthMargins;
  p.Id = 1;
  p.LeftMargin = 1440;
  p.LeftMarginFirst = 1440;
  p.Tabs[0] = 720;
  p.Flags = 0x0100;
  p.Flags2 = 0x0494;
  p.LeftMarginOffset = 1440;
  p.FirstLeftMarginOffset = 1440;
  p.RightMarginPercent = 100;
  return p;
}

inline ParagraphSettings Parsed(const char* settings, const char* criteria = nullptr) {
  ParagraphSettings s;
  EXPECT_EQ(ParseParagraphOptions(nullptr, settings, criteria, &s), 0);
  return s;
}

}  // namespace vorta::testing
