// The consistency rules between the cleaner's options; one of them defines
// a tag, so they come after the tag dictionary.
#include "htmlparse/run/option_rules.h"

#include "htmlparse/runtime/cleaner_options.h"
#include "htmlparse/tree/tag_dictionary.h"

namespace vorta {

void ReconcileOptions() {
  CleanerOptions& o = gCleanerOptions;
  if (o.encloseBlockText != 0) o.encloseText = 1;
  if (o.smartIndent != 0) o.indent = 1;
  if (o.wrap == 0) o.wrap = 0x7FFFFFFF;
  if (o.word2000 != 0) DefineNewInlineTag("o:p");
  if (o.outputXhtml != 0) {
    o.outputXml = 1;
    o.upperCaseTags = 0;
    o.upperCaseAttributes = 0;
  }
  if (o.inputXml != 0) {
    o.outputXml = 1;
    o.assumeXmlProcIns = 1;
  }
  if (o.outputXml != 0) {
    o.quoteAmpersand = 1;
    o.hideEndTags = 0;
  }
}

}  // namespace vorta
