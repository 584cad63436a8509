// ParseRenderOptions: output, text, markup, script, style and font families;
// the image, attachment, directory and link families are in
// render_options_files.cpp. Also the context's reset and release.
#include <cstring>

#include "foundation/base/charsets.h"
#include "foundation/base/copy_cut.h"
#include "foundation/base/memory.h"
#include "foundation/base/session.h"
#include "foundation/base/text.h"
#include "platform/core/settings.h"
#include "platform/text/ascii_case.h"
#include "script/rendering/render_context.h"
#include "script/rendering/render_reader.h"
#include "script/rendering/style_rule_hook.h"

namespace vorta {

void ReadDialect(RenderContext* c, const char* kind) {
  c->dialect = render_dialect::kHtml;
  c->emptyCloser = "";
  if (kind == nullptr || kind[0] == '\0') return;
  if (AsciiStartsWithNoCase(kind, "XHTML 1.0") || AsciiEqualNoCase(kind, "XHTML")) {
    c->dialect = render_dialect::kXhtml;
    c->emptyCloser = " /";
  } else if (AsciiEqualNoCase(kind, "Plain Text") || AsciiEqualNoCase(kind, "Passthrough")) {
    c->dialect = render_dialect::kPlain;
  }
}

namespace {

void ApplyPresets(const RenderReader& r) {
  RenderContext* c = r.context;
  if (r.yesNo("PlimLinks=", 0)) {
    c->flags1 &= ~rf1::kStandardFontTags;
    c->flags2 &= ~(rf2::kRelativeDoclinks | rf2::kDisableDoclinks);
    c->flags4 &= ~rf4::kHybridFontTags;
    c->preserveTabs = 3;
    c->forceFontSize = c->forceFontFace = 1;
    c->flags1 |= rf1::kForceParagraphs | rf1::kFragment | rf1::kPreserveSpaces | rf1::kWaiCompliant |
                 rf1::kCssBorders;
    c->flags2 |= rf2::kStylesInline | rf2::kRespectHideWhen;
    c->flags3 |= rf3::kFillEmptyCells;
    c->flags4 |= rf4::kAllowEmptyDivs;
    r.flag("LogImprovements=", c->flags4, rf4::kLogImprovements);
    c->flags5 |= rf5::kPlimSections | rf5::kPlimTabs | rf5::kPlimLinksPreset | rf5::kPresetListStyle;
    c->flags6 &= ~rf6::kAttachCaption;
    if (r.text("ProcName=") && std::strncmp(r.value(), "HTTP", 4) == 0) c->flags5 |= rf5::kHttpProcess;
    if (r.text("PrependBody=")) {
      std::size_t n = std::strlen(r.value());
      if (n >= 1 && n <= 130) std::memcpy(c->prependBody, r.value(), n + 1);
    }
    return;
  }
  if (r.yesNo("Mirelda=", 0) || r.yesNo("Brasken=", 0)) {
    c->flags1 &= ~rf1::kStandardFontTags;
    c->flags2 &= ~rf2::kDisableDoclinks;
    c->preserveTabs = 3;
    c->forceFontSize = c->forceFontFace = c->forceFontColor = 1;
    c->flags1 |= rf1::kForceParagraphs | rf1::kFragment | rf1::kPreserveSpaces | rf1::kCssBorders;
    c->flags2 |= rf2::kStylesInline | rf2::kMireldaPreset | rf2::kRelativeDoclinks;
    c->flags3 |= rf3::kFillEmptyCells;
    c->flags4 |= rf4::kAllowEmptyDivs;
    c->flags5 |= rf5::kPlimSections | rf5::kPlimTabs | rf5::kRestoreCssRefs | rf5::kAttachmentLinks;
    c->flags6 |= rf6::kConsolidatePabIds | rf6::kExpandAll;
    return;
  }
  if (c->mimeMode != 0) return;
  if (c->run.targetArchive != nullptr && c->run.archiveEntryName != nullptr) {
    c->flags1 |= rf1::kCrLf;
    if (c->maxLineLength == 0) c->maxLineLength = 72;
  } else {
    c->flags2 |= rf2::kEncapsulateTable;
  }
}

void ReadDataFormat(const RenderReader& r) {
  RenderContext* c = r.context;
  if (r.yesNo("FormulaLanguage=", 0)) {
    c->dataFlags |= render_data::kFormulaLanguage;
    c->dataOutput = 1;
    c->run.valueStartPending = 1;
  } else if (r.yesNo("CSV=", 0)) {
    c->dataFlags |= render_data::kCsv;
    c->dataOutput = 1;
    c->run.valueStartPending = 1;
    if (r.yesNo("CSVFieldSizeLimit=", 1)) c->dataFlags |= render_data::kCsvFieldLimit;
  } else if (r.yesNo("JSON=", 0)) {
    c->dataFlags |= render_data::kJson;
    c->dataOutput = 1;
    c->run.valueStartPending = 1;
  } else if (r.yesNo("XML=", 0)) {
    c->dataFlags |= render_data::kXml;
  } else if (r.yesNo("ICS=", 0)) {
    c->dataFlags |= render_data::kIcs;
    c->dataFlags &= ~(render_data::kCsv | render_data::kJson | render_data::kFormulaLanguage);
    c->dataOutput = 1;
    c->run.valueStartPending = 1;
    if (c->dataImageLimit < 2048) c->dataImageLimit = 2048;
    if (!r.yesNo("ICSImages=", 1)) c->dataFlags |= render_data::kIcsNoImages;
  } else if (r.text("ContentTransferEncoding=")) {
    constexpr std::uint32_t kBoth = render_data::kQuotedPrintable | render_data::kBase64;
    if (AsciiEqualNoCase(r.value(), "quoted-printable"))
      c->dataFlags = (c->dataFlags & ~kBoth) | render_data::kQuotedPrintable;
    else if (AsciiEqualNoCase(r.value(), "base64"))
      c->dataFlags = (c->dataFlags & ~kBoth) | render_data::kBase64;
    else
      c->dataFlags &= ~kBoth;
  }
}

void ReadLineLength(const RenderReader& r) {
  RenderContext* c = r.context;
  const bool encoded = (c->dataFlags & (render_data::kQuotedPrintable | render_data::kBase64)) != 0;
  if (!r.text("MaxLineLength=")) {
    c->maxLineLength = c->mimeMode == 0 ? 0 : (encoded ? 72 : 512);
  } else if (AsciiEqualNoCase(r.value(), "zero")) {
    c->maxLineLength = 0;
  } else {
    const std::uint32_t n = LeadingNumber(r.value());
    c->maxLineLength = n >= 20 ? static_cast<std::uint16_t>(n) : 72;
  }
  if (encoded) {
    if (c->maxLineLength > 76) c->maxLineLength = 76;
    c->run.newlineOnParagraph = 1;
  } else if (c->dialect == render_dialect::kPlain) {
    c->run.newlineOnParagraph = 1;
  } else {
    c->run.newlineOnParagraph = r.yesNo("NewlineOnParagraph=", 0);
  }
}

void ReadCharset(const RenderReader& r) {
  RenderContext* c = r.context;
  c->charset = 32;
  if (r.text("CharsetNum=")) {
    const auto id = static_cast<std::uint16_t>(LeadingNumber(r.value()));
    c->charset = id == 0 ? 32 : id;
  } else if (r.text("Charset=")) {
    c->charset = CharsetIdFromName(r.value(), 32);
  }
}

void ReadNewlines(const RenderReader& r) {
  RenderContext* c = r.context;
  if (!r.text("AddNewlines=")) return;
  if (AsciiEqualNoCase(r.value(), "Yes") || AsciiEqualNoCase(r.value(), "NL")) {
    c->flags1 |= rf1::kLf;
    if (c->maxLineLength == 0) c->maxLineLength = 72;
  } else if (AsciiEqualNoCase(r.value(), "CRLF")) {
    c->flags1 |= rf1::kCrLf;
    if (c->maxLineLength == 0) c->maxLineLength = 72;
  } else if (AsciiEqualNoCase(r.value(), "No")) {
    c->maxLineLength = 0;
    c->flags1 &= ~(rf1::kLf | rf1::kCrLf);
  }
}

// The spaces of a tab; plain output reads it too, since its tabs are
// written as that many spaces.
void ReadPreserveTabs(const RenderReader& r) {
  RenderContext* c = r.context;
  if (!r.text("PreserveTabs=")) return;
  if (AsciiEqualNoCase(r.value(), "Yes")) {
    c->preserveTabs = 3;
  } else if (AsciiEqualNoCase(r.value(), "No")) {
    c->preserveTabs = 0;
  } else {
    const auto n = static_cast<std::uint16_t>(LeadingNumber(r.value()));
    c->preserveTabs = n > 80 ? 80 : n;
  }
}

void ReadChunkSize(const RenderReader& r) {
  RenderContext* c = r.context;
  const bool formulaOrJson = (c->dataFlags & (render_data::kFormulaLanguage | render_data::kJson)) != 0;
  const bool csv = (c->dataFlags & render_data::kCsv) != 0;
  if (c->dialect == render_dialect::kPlain) {
    if (c->mimeMode != 0) c->outputChunkSize = 8192;
    else if (formulaOrJson) c->outputChunkSize = 16351;
    else if (csv) c->outputChunkSize = 32667;
    else c->outputChunkSize = 64894;
  }
  const bool toEvent = r.text("OutputToEvent=");
  if (toEvent) {
    if (AsciiEqualNoCase(r.value(), "Yes")) {
      c->outputChunkSize = 8192;
      c->flags1 |= rf1::kOutputToEvent;
    } else if (AsciiEqualNoCase(r.value(), "No")) {
      c->outputChunkSize = 0;
    } else {
      std::uint32_t n = LeadingNumber(r.value());
      if (n >= 1 && n <= 79) n = 80;
      else if (formulaOrJson) n = 16351;
      else if (csv && (c->dataFlags & render_data::kCsvFieldLimit) != 0) { if (n > 32667) n = 32667; }
      else if (n > 64382) n = 64382;
      c->outputChunkSize = n;
      c->flags1 |= rf1::kOutputToEvent;
    }
    r.flag("OutputAllToEvent=", c->flags3, rf3::kAllToEvent);
  }
  if (c->outputChunkSize == 0 && !toEvent) {
    if (formulaOrJson) c->outputChunkSize = 16351;
    else if (csv) c->outputChunkSize = 32667;
    else if (c->mimeMode != 0) c->outputChunkSize = 8192;
    else c->outputChunkSize = 16351;
  }
}

void ReadScripts(const RenderReader& r) {
  RenderContext* c = r.context;
  constexpr std::uint32_t k2 = rf2::kTabbedTablesInCss | rf2::kSectionsInCss;
  constexpr std::uint32_t k5 = rf5::kCaptionTablesInCss | rf5::kOnClickTablesInCss;
  if (r.text("UseJavaScript=") && (AsciiEqualNoCase(r.value(), "Yes") || AsciiEqualNoCase(r.value(), "No") ||
                                   AsciiEqualNoCase(r.value(), "Pseudo"))) {
    if (AsciiContainsNoCase(r.value(), "No")) {
      c->flags2 &= ~k2;
      c->flags5 &= ~k5;
      c->flags6 &= ~rf6::kPseudoJavaScript;
    } else {
      c->flags2 |= k2;
      c->flags5 |= k5;
      if (AsciiContainsNoCase(r.value(), "Ps")) c->flags6 |= rf6::kPseudoJavaScript;
      else c->flags6 &= ~rf6::kPseudoJavaScript;
    }
    return;
  }
  r.flag("SectionsInCSS=", c->flags2, rf2::kSectionsInCss);
  r.flag("CaptionTablesInCSS=", c->flags5, rf5::kCaptionTablesInCss);
  r.flag("OnClickTablesInCSS=", c->flags5, rf5::kOnClickTablesInCss);
  r.flag("TabbedTablesInCSS=", c->flags2, rf2::kTabbedTablesInCss);
  if (r.text("PseudoJavaScript=")) {
    if (AsciiContainsNoCase(r.value(), "Yes") || AsciiContainsNoCase(r.value(), "Ps")) c->flags6 |= rf6::kPseudoJavaScript;
    else if (AsciiContainsNoCase(r.value(), "No")) c->flags6 &= ~rf6::kPseudoJavaScript;
  }
}

// False when a tracked copy failed (the parse ends).
bool ReadTabColors(const RenderReader& r) {
  RenderContext* c = r.context;
  for (char*& slot : c->tabColors) r.release(slot);
  if ((c->flags2 & rf2::kTabbedTablesInCss) == 0) return true;
  static constexpr const char* kNames[6] = {
      "CSSCaptionNoSelBackgroundColor=", "CSSCaptionSelBackgroundColor=", "CSSTabNoSelBackgroundColor=",
      "CSSTabNoSelTextColor=",           "CSSTabSelBackgroundColor=",     "CSSTabSelTextColor="};
  for (int i = 0; i < 6; ++i)
    if (r.nonEmpty(kNames[i]) && !r.store(c->tabColors[i], r.value())) return false;
  return true;
}

void ReadChained(const RenderReader& r, char** slots, const char* const* names) {
  for (int i = 0; i < 4; ++i) {
    r.release(slots[i]);
    slots[i] = r.dup(names[i]);
    if (slots[i] == nullptr) return;
  }
}

void ReadStyleSheets(const RenderReader& r) {
  RenderContext* c = r.context;
  static constexpr const char* kLinks[4] = {"IncludeCSSLink=", "IncludeCSSLink2=", "IncludeCSSLink3=",
                                            "IncludeCSSLink4="};
  static constexpr const char* kScripts[4] = {"IncludeJavaScript=", "IncludeJavaScript2=",
                                              "IncludeJavaScript3=", "IncludeJavaScript4="};
  ReadChained(r, c->cssLinks, kLinks);
  r.release(c->stylesheetExport);
  c->stylesheetExport = r.dup("ExportStylesheet=");
  ReadChained(r, c->scripts, kScripts);
  r.release(c->onloadScript);
  c->onloadScript = r.dup("Onload=");
}

void ReadTableTags(const RenderReader& r) {
  RenderContext* c = r.context;
  if (r.text("AutoTag=")) {
    const char* v = r.value();
    if (AsciiContainsNoCase(v, "All")) c->flags4 |= rf4::kTagTables | rf4::kTagRows | rf4::kTagCells;
    else {
      if (AsciiContainsNoCase(v, "Table")) c->flags4 |= rf4::kTagTables;
      if (AsciiContainsNoCase(v, "Row")) c->flags4 |= rf4::kTagRows;
      if (AsciiContainsNoCase(v, "Cell")) c->flags4 |= rf4::kTagCells;
    }
  }
  if (r.text("AutoClass=")) {
    const char* v = r.value();
    if (AsciiContainsNoCase(v, "All")) c->flags4 |= rf4::kClassTables | rf4::kClassRows | rf4::kClassColumns;
    else {
      if (AsciiContainsNoCase(v, "Table")) c->flags4 |= rf4::kClassTables;
      if (AsciiContainsNoCase(v, "Row")) c->flags4 |= rf4::kClassRows;
      if (AsciiContainsNoCase(v, "Column")) c->flags4 |= rf4::kClassColumns;
      if (AsciiContainsNoCase(v, "Section")) c->flags4 |= rf4::kClassSections;
    }
  }
}

void ReadFeatures(const RenderReader& r) {
  RenderContext* c = r.context;
  static constexpr std::uint16_t kThresholds[6] = {8, 10, 12, 14, 18, 24};
  std::memcpy(c->fontSizeThresholds, kThresholds, sizeof kThresholds);
  if ((c->flags5 & rf5::kPlimLinksPreset) != 0 || (c->flags2 & rf2::kMireldaPreset) != 0) {
    c->css3Features = render_css3::kAll;
    c->html5Features = render_html5::kRichTextRegions;
  }
  if (r.text("CSS3=")) {
    const char* v = r.value();
    if (AsciiEqualNoCase(v, "all") || AsciiEqualNoCase(v, "yes")) c->css3Features = render_css3::kAll;
    else if (AsciiEqualNoCase(v, "no")) c->css3Features = 0;
    else {
      if (AsciiContainsNoCase(v, "rgba")) c->css3Features |= render_css3::kRgba;
      if (AsciiContainsNoCase(v, "text")) c->css3Features |= render_css3::kText;
      if (AsciiContainsNoCase(v, "box")) c->css3Features |= render_css3::kBox;
      if (AsciiContainsNoCase(v, "radius")) c->css3Features |= render_css3::kRadius;
      if (AsciiContainsNoCase(v, "gradient")) c->css3Features |= render_css3::kGradient;
    }
  }
  if (r.text("HTML5=")) {
    const char* v = r.value();
    if (AsciiEqualNoCase(v, "all") || AsciiEqualNoCase(v, "yes")) c->html5Features = render_html5::kRichTextRegions;
    else if (AsciiEqualNoCase(v, "no")) c->html5Features = 0;
    else if (AsciiContainsNoCase(v, "RTRegion")) c->html5Features |= render_html5::kRichTextRegions;
  }
}

void ReadFontSuppression(const RenderReader& r) {
  RenderContext* c = r.context;
  if (r.text("SuppressFonts=")) {
    const char* v = r.value();
    if (AsciiEqualNoCase(v, "all"))
      c->flags3 |= rf3::kSuppressFace | rf3::kSuppressSize | rf3::kSuppressAttributes | rf3::kSuppressColor;
    else {
      if (AsciiContainsNoCase(v, "face")) c->flags3 |= rf3::kSuppressFace;
      if (AsciiContainsNoCase(v, "attr")) c->flags3 |= rf3::kSuppressAttributes;
      if (AsciiContainsNoCase(v, "color") || AsciiContainsNoCase(v, "colour")) c->flags3 |= rf3::kSuppressColor;
      if (AsciiContainsNoCase(v, "size")) c->flags3 |= rf3::kSuppressSize;
    }
  }
  if ((c->flags3 & rf3::kSuppressSize) != 0) c->forceFontSize = 0;
  if ((c->flags3 & rf3::kSuppressFace) != 0) c->forceFontFace = 0;
  if ((c->flags3 & rf3::kSuppressColor) != 0) c->forceFontColor = 0;
}

void ReadFormulaTrue(const RenderReader& r) {
  RenderContext* c = r.context;
  if (!r.text("FormulaTrue=")) return;
  const char* v = r.value();
  c->formulaFlags = render_formula::kGiven;
  if (AsciiEqualNoCase(v, "all")) c->formulaFlags |= render_formula::kAll;
  else if (!AsciiEqualNoCase(v, "none")) {
    if (AsciiContainsNoCase(v, "new")) c->formulaFlags |= render_formula::kNew;
    if (AsciiContainsNoCase(v, "load")) c->formulaFlags |= render_formula::kLoad;
    if (AsciiContainsNoCase(v, "calc") || AsciiContainsNoCase(v, "comput")) c->formulaFlags |= render_formula::kCalc;
    if (AsciiContainsNoCase(v, "mail")) c->formulaFlags |= render_formula::kMail;
    if (AsciiContainsNoCase(v, "save")) c->formulaFlags |= render_formula::kSave;
    if (AsciiContainsNoCase(v, "edit")) c->formulaFlags |= render_formula::kEdit;
    if (AsciiContainsNoCase(v, "this")) c->formulaFlags |= render_formula::kThis;
  }
  if (AsciiContainsNoCase(v, "notes")) c->formulaFlags |= render_formula::kNotes;
  else if (AsciiContainsNoCase(v, "web")) c->formulaFlags |= render_formula::kWeb;
}

void ReadFontTags(const RenderReader& r) {
  RenderContext* c = r.context;
  r.flag("HybridFontTags=", c->flags4, rf4::kHybridFontTags);
  r.flag("StandardFontTags=", c->flags1, rf1::kStandardFontTags);
  r.flag("AddFontColor=", c->flags4, rf4::kAddFontColor);
  if ((c->flags1 & rf1::kStandardFontTags) == 0) {
    r.flag("CSSBorders=", c->flags1, rf1::kCssBorders);
    return;
  }
  static constexpr const char* kNames[6] = {"Font1=", "Font2=", "Font3=", "Font4=", "Font5=", "Font6="};
  for (int i = 0; i < 6; ++i) {
    if (!r.text(kNames[i])) continue;
    const std::uint32_t n = LeadingNumber(r.value());
    if (n >= 1 && n <= (i == 5 ? 72u : 71u)) c->fontSizeThresholds[i] = static_cast<std::uint16_t>(n);
  }
}

// A platform setting's font name: up to 64 characters, cut at "|", 32 kept.
void SettingFont(const char* setting, char* out, std::size_t capacity) {
  char buffer[65] = {};
  out[0] = '\0';
  if (!EnvText(setting, buffer, sizeof buffer)) return;
  if (char* bar = std::strchr(buffer, '|')) *bar = '\0';
  buffer[32] = '\0';
  CopyCut(out, capacity, buffer);
}

void ReadFonts(const RenderReader& r) {
  RenderContext* c = r.context;
  static constexpr const char* kInitial[5] = {"Default Sans Serif", "Default Serif", "Default Monospace",
                                              "Default MultiLingual", "Default User Interface"};
  static constexpr const char* kSettings[6] = {"StaticFont1", "StaticFont0", "StaticFont4", "StaticFont2",
                                               nullptr, nullptr};
  static constexpr const char* kGeneric[6] = {"sans-serif", "serif", "monospace", "sans-serif",
                                              "sans-serif", "Courier New,monospace"};
  for (int i = 0; i < 5; ++i) CopyCut(c->initialFonts[i], sizeof c->initialFonts[i], kInitial[i]);
  for (int i = 0; i < 6; ++i) {
    char* list = c->substituteFonts[i];
    list[0] = '\0';
    if (kSettings[i] != nullptr) {
      SettingFont(kSettings[i], list, sizeof c->substituteFonts[i]);
      if (list[0] != '\0') std::strcat(list, ",");
    }
    std::strncat(list, kGeneric[i], sizeof c->substituteFonts[i] - std::strlen(list) - 1);
  }
  static constexpr const char* kInitialNames[5] = {"InitialFont1=", "InitialFont2=", "InitialFont3=",
                                                   "InitialFont4=", "InitialFont5="};
  static constexpr const char* kSubstituteNames[6] = {"SubstituteFont1=", "SubstituteFont2=",
                                                      "SubstituteFont3=", "SubstituteFont4=",
                                                      "SubstituteFont5=", "SymbolFont="};
  for (int i = 0; i < 5; ++i)
    if (r.text(kInitialNames[i])) CopyCut(c->initialFonts[i], 32, r.value());
  for (int i = 0; i < 6; ++i)
    if (r.text(kSubstituteNames[i])) CopyCut(c->substituteFonts[i], 32, r.value());
}

void ReadIcon(const RenderReader& r) {
  RenderContext* c = r.context;
  char setting[65] = {};
  if (r.text("IconFont=")) CopyCut(c->iconFont, sizeof c->iconFont, r.value());
  else if (EnvText("VortaIconFont", setting, sizeof setting)) CopyCut(c->iconFont, sizeof c->iconFont, setting);
  bool given = r.text("IconPtSize=");
  const char* sizeText = r.value();
  if (!given && EnvText("VortaIconPtSize", setting, 4)) {
    given = true;
    sizeText = setting;
  }
  std::uint32_t size = given ? LeadingNumber(sizeText) : 12;
  if (size == 0) size = 12;
  else if (size > 72) size = 72;
  else if (size < 8) size = 8;
  c->iconPtSize = size;
}

void ReadRelativePtSize(const RenderReader& r) {
  RenderContext* c = r.context;
  if (!r.text("RelativePtSize=")) return;
  const char* v = r.value();
  if (AsciiEqualNoCase(v, "No")) c->flags5 &= ~(rf5::kRelativePtSize | rf5::kRelativePtPercent);
  else if (AsciiEqualNoCase(v, "Yes") || AsciiStartsWithNoCase(v, "E")) {
    c->flags5 |= rf5::kRelativePtSize;
    c->flags5 &= ~rf5::kRelativePtPercent;
  } else if (AsciiStartsWithNoCase(v, "P") || AsciiStartsWithNoCase(v, "%")) {
    c->flags5 |= rf5::kRelativePtSize | rf5::kRelativePtPercent;
  }
}

}  // namespace

void ParseRenderOptions(KeldoSession* session, RenderContext* context, std::uint32_t, std::uint32_t mimeMode,
                        const char* outputKind, const char* options, std::uint16_t, std::uint32_t toFile,
                        const char* fileName) {
  if (context == nullptr || session == nullptr) return;
  RenderContext* c = context;
  const RenderReader r{session, c, toFile, fileName};
  c->run.session = session;
  c->mimeMode = mimeMode;
  ReadDialect(c, outputKind);

  if (toFile == 0) {
    c->imageHandling = image_handling::kDefault;
    c->attachmentHandling = attachment_handling::kDefault;
  } else if (mimeMode != 0) {
    c->imageHandling = image_handling::kDefault;
    c->attachmentHandling = StrFindNoCase(fileName, ".mht") != nullptr ? attachment_handling::kDisk
                                                             : attachment_handling::kDefault;
  } else {
    c->imageHandling = image_handling::kDisk;
    c->attachmentHandling = attachment_handling::kDisk;
    c->flags7 = rf7::kImageResourceToDisk;
  }

  c->optionCount = options == nullptr ? 0 : IndexOptions(options, c->optionNames, c->optionLengths,
                                                         kRenderOptionCapacity);
  c->flags6 |= rf6::kAttachCaption;
  if (mimeMode != 0) {
    c->flags2 |= rf2::kMimeParts;
    if (toFile == 0) {
      c->flags1 |= rf1::kFragment;
      c->flags2 |= rf2::kStylesInline;
      c->attachmentHandling = attachment_handling::kByReference;
    } else if (StrFindNoCase(fileName, ".eml") != nullptr || StrFindNoCase(fileName, ".mbox") != nullptr) {
      c->attachmentHandling = attachment_handling::kByName;
    }
    c->flags1 |= rf1::kTranslate;
  }
  ApplyPresets(r);
  c->nbsp = "&nbsp;";

  r.match("Generation=", c->flags1, rf1::kFragment, "Fragment", nullptr);
  if ((c->flags1 & rf1::kFragment) != 0) {
    c->flags2 |= rf2::kStylesInline;
    c->flags1 &= ~rf1::kSparse;
  } else if (r.text("Generation=") && AsciiEqualNoCase(r.value(), "Sparse")) {
    c->flags1 |= rf1::kSparse;
  }
  r.flag("Translation=", c->flags1, rf1::kTranslate);
  r.flag("MakeURLHotspots=", c->flags1, rf1::kUrlHotspots);
  r.flag("SupportRoundtrip=", c->flags1, rf1::kRoundtrip);
  ReadDataFormat(r);
  r.match("AttachedFileNewline=", c->dataFlags, render_data::kAttachedFileNewline, "NL", nullptr);
  const bool braces = r.text("UseCurlyBracesInline=") && AsciiEqualNoCase(r.value(), "YES");
  c->braceOpen = braces ? "{" : "";
  c->braceClose = braces ? "}" : "";
  ReadLineLength(r);
  ReadCharset(r);
  r.flag("ForceParagraphs=", c->flags1, rf1::kForceParagraphs);
  ReadNewlines(r);
  ReadChunkSize(r);
  if (c->dialect == render_dialect::kPlain) {
    ReadPreserveTabs(r);
    return;
  }

  ReadBasePath(r);
  r.flag("HideFullPercent=", c->flags2, rf2::kHideFullPercent);
  r.flag("PreserveSpaces=", c->flags1, rf1::kPreserveSpaces);
  r.flag("WAICompliant=", c->flags1, rf1::kWaiCompliant);
  r.flag("MoveStylesInline=", c->flags2, rf2::kStylesInline);
  r.flag("OpenFormElement=", c->flags2, rf2::kOpenFormElement);
  r.flag("DisableDoclinks=", c->flags2, rf2::kDisableDoclinks);
  c->flags6 |= rf6::kReplaceWingdings;
  r.flag("ExpandAll=", c->flags6, rf6::kExpandAll);
  r.flag("WrapMailFields=", c->flags6, rf6::kWrapMailFields);
  r.flag("TextButtons=", c->flags6, rf6::kTextButtons);
  ReadScripts(r);
  r.flag("HideAttachments=", c->flags5, rf5::kHideAttachments);
  r.flag("ImageAttachmentsAtBottom=", c->flags5, rf5::kImageAttachmentsAtBottom);
  r.match("ExtendedSpecialCharacters=", c->flags2, rf2::kNoExtendedSpecials, "No", "Yes");
  if (!ReadTabColors(r)) return;
  ReadStyleSheets(r);
  ReadTableTags(r);
  r.flag("UsePTags=", c->flags4, rf4::kUsePTags);
  r.flag("CheckParaIDs=", c->flags4, rf4::kCheckParaIds);
  c->flags4 |= rf4::kAllowEmptyDivs;
  r.flag("AllowEmptyDivs=", c->flags4, rf4::kAllowEmptyDivs);
  c->flags4 &= ~rf4::kRelativeIndentsOff;
  if (r.text("RelativeIndents=") && AsciiEqualNoCase(r.value(), "No")) c->flags4 |= rf4::kRelativeIndentsOff;
  r.flag("ImageRelativeToPage=", c->flags2, rf2::kImageRelativeToPage);
  ReadLocalSymbols(r);
  r.flag("FillEmptyTableCells=", c->flags3, rf3::kFillEmptyCells);
  r.flag("UseXMLEntities=", c->flags3, rf3::kXmlEntities);
  // An XML reader that loads no DTD knows the five XML entities alone:
  // XHTML writes every other character as itself or as a numeric reference.
  if (c->dialect == render_dialect::kXhtml) c->flags3 |= rf3::kXmlEntities;
  r.flag("EncapsulateTable=", c->flags2, rf2::kEncapsulateTable);
  r.flag("RespectHiddenFormulas=", c->flags2, rf2::kRespectHideWhen);
  c->flags6 |= rf6::kReplaceWingdings;
  r.flag("ReplaceWingdings=", c->flags6, rf6::kReplaceWingdings);
  r.flag("SuppressSectionLines=", c->flags6, rf6::kSuppressSectionLines);
  r.flag("RenderBegin=", c->flags6, rf6::kRenderBegin);
  r.flag("UseFileReference=", c->flags6, rf6::kFileReference);
  r.flag("UseImageResourceRef=", c->flags6, rf6::kImageResourceRef);
  r.flag("ConsolidatePABIDS=", c->flags6, rf6::kConsolidatePabIds);
  if ((c->flags3 & rf3::kXmlEntities) != 0) c->nbsp = "&#160;";
  if (r.text("UseAttachCaption=")) {
    if (AsciiContainsNoCase(r.value(), "No")) {
      c->flags6 &= ~(rf6::kAttachCaption | rf6::kAttachCaptionFigure);
    } else {
      c->flags6 |= rf6::kAttachCaption;
      if (AsciiContainsNoCase(r.value(), "Fig")) c->flags6 |= rf6::kAttachCaptionFigure;
      else c->flags6 &= ~rf6::kAttachCaptionFigure;
    }
  }
  if ((c->flags2 & rf2::kRespectHideWhen) != 0) {
    r.flag("PreviewMode=", c->flags3, rf3::kPreviewMode);
    r.flag("WebMode=", c->flags3, rf3::kWebMode);
  }
  ReadPreserveTabs(r);
  if (r.text("RaiseLinkEvent=")) {
    const bool all = AsciiStartsWithNoCase(r.value(), "All");
    if (all || AsciiStartsWithNoCase(r.value(), "Doc")) c->flags1 |= rf1::kLinkEventDoc;
    if (all || AsciiStartsWithNoCase(r.value(), "URL")) c->flags1 |= rf1::kLinkEventUrl;
  }
  ReadNamesEvent(r);
  ReadFeatures(r);
  ReadFontSuppression(r);
  ReadFormulaTrue(r);
  r.flag("SuppressImages=", c->flags3, rf3::kSuppressImages);
  r.flag("SuppressAttachments=", c->flags3, rf3::kSuppressAttachments);
  r.flag("SuppressLinks=", c->flags3, rf3::kSuppressLinks);
  r.flag("SuppressDivInfo=", c->flags4, rf4::kSuppressDivInfo);
  r.flag("SparseTable=", c->flags4, rf4::kSparseTable);
  if (r.text("SparseTable=") && AsciiEqualNoCase(r.value(), "Width"))
    c->flags4 |= rf4::kSparseTable | rf4::kSparseByWidth;
  ReadFontTags(r);
  c->forceFontSize = r.yesNo("ForceFontSize=", c->forceFontSize);
  c->forceFontFace = r.yesNo("ForceFontFace=", c->forceFontFace);
  c->forceFontColor = r.yesNo("ForceFontColor=", c->forceFontColor);
  c->run.forceDirection = r.yesNo("ForceDirection=", c->run.forceDirection);
  ReadFonts(r);
  ReadIcon(r);
  r.flag("XPage=", c->flags5, rf5::kXPage);
  r.flag("SupportOutlook=", c->flags5, rf5::kOutlook);
  r.flag("SupportGMail=", c->flags1, rf1::kGmail);
  if ((c->flags5 & rf5::kOutlook) != 0) c->flags4 |= rf4::kLogImprovements;
  r.flag("OpenFormData=", c->flags5, rf5::kOpenFormData);
  r.flag("PlimLinksSections=", c->flags5, rf5::kPlimSections);
  r.flag("PlimLinksTabs=", c->flags5, rf5::kPlimTabs);
  r.flag("RestoreCSSRefs=", c->flags5, rf5::kRestoreCssRefs);
  r.flag("AttachmentLinks=", c->flags5, rf5::kAttachmentLinks);
  ReadRelativePtSize(r);
  ReadFileOptions(r);
}

void ResetRenderState(KeldoSession* session, RenderContext* context) {
  if (context == nullptr) return;
  RenderRunState& run = context->run;
  if (run.releaseWork != nullptr) run.releaseWork(session, context);
  for (void** table : {&run.paragraphDefinitions, &run.paragraphIdsFrom, &run.paragraphIdsTo, &run.hotspotWork}) {
    if (*table != nullptr) KeldoFree(session, __LINE__, __FILE_NAME__, *table);
    *table = nullptr;
  }
  run = RenderRunState{};
}

bool GrowOutputBuffer(RenderContext* c, std::uint32_t needed) {
  RenderRunState& run = c->run;
  constexpr std::uint32_t kLargest = 1u << 30;
  if (run.growableBuffer == 0 || run.session == nullptr || run.outputBuffer == nullptr || needed > kLargest / 2)
    return false;
  const std::uint32_t size = run.outputCapacity != 0 ? run.outputCapacity : run.outputLimit;
  // Past the flush mark it grows to twice what is needed, so the pending
  // text stays below the mark.
  if (needed <= ((size + 4) / 4) * 3) return true;
  const std::uint32_t grown = needed * 2 > size * 2 ? needed * 2 : size * 2;
  auto* buffer = static_cast<char*>(KeldoAllocate(run.session, __LINE__, __FILE_NAME__, grown, kFilledWhole));
  if (buffer == nullptr) return false;
  const std::size_t pending = run.outputPosition != nullptr ? static_cast<std::size_t>(run.outputPosition - run.outputBuffer) : 0;
  std::memcpy(buffer, run.outputBuffer, pending);
  buffer[pending] = '\0';
  KeldoFree(run.session, __LINE__, __FILE_NAME__, run.outputBuffer);
  run.outputBuffer = buffer;
  run.outputPosition = buffer + pending;
  run.outputLimit = grown;
  if (run.outputCapacity != 0) run.outputCapacity = grown;
  return true;
}

void FreeRenderContext(KeldoSession* session, RenderContext* context) {
  if (session == nullptr) return;
  const bool cached = context == nullptr;
  if (cached) {
    if (session->state == nullptr || session->state->renderContext == nullptr) return;
    context = session->state->renderContext;
  }
  RenderContext* c = context;
  ResetRenderState(session, c);
  const RenderReader r{session, c, 0, nullptr};
  for (char** slot : {&c->imageUrlDirectory, &c->attachmentUrlDirectory, &c->inPlaceImageUrlDirectory,
                      &c->inPlaceAttachmentUrlDirectory, &c->imageDirectory, &c->attachmentDirectory,
                      &c->defaultSubdirectory, &c->resourcePath, &c->dbResourcePath, &c->attachmentGraphic,
                      &c->linkUrlDirectory, &c->passthruStart, &c->passthruEnd, &c->blankAltText,
                      &c->fileNamesField, &c->collectionPrefix, &c->stylesheetExport, &c->onloadScript})
    r.release(*slot);
  for (char*& slot : c->bulletGraphics) r.release(slot);
  for (char*& slot : c->openCommands) r.release(slot);
  for (char*& slot : c->documentTexts) r.release(slot);
  for (char*& slot : c->cssLinks) r.release(slot);
  for (char*& slot : c->scripts) r.release(slot);
  for (char*& slot : c->tabColors) r.release(slot);
  r.release(c->seeAttachedMessage);
  r.release(c->documentOwn.optionText);
  for (char*& slot : c->documentOwn.linkGraphics) r.release(slot);
  r.release(c->documentOwn.wikiBaseUrl);
  r.release(c->documentOwn.linkPrefix);
  if (c->documentBuffer != nullptr) KeldoFree(session, __LINE__, __FILE_NAME__, c->documentBuffer);
  c->documentBuffer = nullptr;
  ReleaseStyleRuleStore(session, c->styleRules);
  c->styleRules = nullptr;
  if (cached || (session->state != nullptr && session->state->renderContext == c)) {
    KeldoFree(session, __LINE__, __FILE_NAME__, c);
    session->state->renderContext = nullptr;
  }
}

}  // namespace vorta
