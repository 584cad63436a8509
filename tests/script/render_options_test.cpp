// The rendering options parser: the flag words and settings that every
// renderer and exporter reads.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

#include "foundation/base/session.h"
#include "platform/core/settings.h"
#include "script/rendering/file_url.h"
#include "script/rendering/render_context.h"

namespace vorta {
namespace {

// The render target a case parses for, next to its option text. Cases fill it by position, so the
// member order matters: Target{"HTML", 1} sets mime and leaves toFile at 0, while Target{"HTML",
// 0, 1, "/o/a.html"} asks for a file without MIME. Swapping the two integers would still compile
// and change what the cases test.
struct Target {
  const char* kind = "HTML";
  std::uint32_t mime = 0;
  std::uint32_t toFile = 0;
  const char* file = nullptr;
};

// Holds one session for a test and one context that Parse replaces. The reference Parse returns
// dies with the next Parse, so a test finishes with one result before it asks for another, or
// reads the latest one through context_.
class RenderOptionsTest : public ::testing::Test {
 protected:
  // A failed start of the session is fatal here, so the test body does not run against it.
  void SetUp() override {
    session_ = std::make_unique<KeldoSession>();
    ASSERT_EQ(SessionInit(session_.get()), 0);
  }
  // The context goes first because releasing it takes the live session. It is still null in a test
  // that never parsed.
  void TearDown() override {
    if (context_) FreeRenderContext(session_.get(), context_.get());
    SessionTeardown(session_.get());
  }
  // Gives each option text a new context, so no flag or text of the previous parse can satisfy a
  // check. Errors are not returned: a test that expects one reads session_->errorCode, which lives
  // on across parses because the session is kept.
  RenderContext& Parse(const std::string& options, Target t = {}) {
    // FreeRenderContext releases what the context holds but not the struct itself, which belongs
    // to the unique_ptr. It must run before make_unique below drops the old struct.
    if (context_) FreeRenderContext(session_.get(), context_.get());
    // The copy keeps the characters in place after the call returns, also when the caller passed a
    // temporary such as "BasePathname=" + longPath.
    options_ = options;
    context_ = std::make_unique<RenderContext>();
    // The length travels in 16 bits, so an option text must stay under 65536 bytes or it would be
    // cut. The longest one here is a little over 3000.
    ParseRenderOptions(session_.get(), context_.get(), 0, t.mime, t.kind, options_.c_str(),
                       static_cast<std::uint16_t>(options_.size()), t.toFile, t.file);
    return *context_;
  }
  // Makes a text field comparable by content and keeps null apart from empty: a missing style
  // sheet link reads "<null>", an empty URL directory reads "". Building a std::string from a null
  // pointer directly would be undefined.
  static std::string Text(const char* t) { return t == nullptr ? std::string("<null>") : std::string(t); }

  std::unique_ptr<KeldoSession> session_;
  std::unique_ptr<RenderContext> context_;
  std::string options_;
};

// One keyword, the flag word it lands in, the bits expected set and clear.
struct FlagCase {
  const char* options;
  int word;  // 1..7, 8 data, 9 formula
  // Bits that must all be on. Bits in neither mask go unchecked, and a mask of 0 switches its half
  // of the check off, as in the EncapsulateTable=No row, which looks at a cleared bit alone.
  std::uint32_t set;
  std::uint32_t clear;
};

// Lets a table row pick a flag word by number, since the words are separate members. The word is
// copied, so it stays valid after the next Parse frees the context.
std::uint32_t FlagWord(const RenderContext& c, int word) {
  switch (word) {
    case 1: return c.flags1;
    case 2: return c.flags2;
    case 3: return c.flags3;
    case 4: return c.flags4;
    case 5: return c.flags5;
    case 6: return c.flags6;
    case 7: return c.flags7;
    case 8: return c.dataFlags;
    // Row number 9 lands here, and so would a mistyped number, which would then be checked against
    // the formula flags instead of being reported.
    default: return c.formulaFlags;
  }
}

// Rows with an empty option text pin the defaults, such as kAllowEmptyDivs being on. Rows with
// several keywords pin how they act together: PreviewMode and WebMode count when
// RespectHiddenFormulas=Yes is given and are dropped without it, and FormulaLanguage=Yes keeps
// CSV=Yes from setting its bit. A keyword that touches two words has a row for each, as
// SupportOutlook does in words 4 and 5.
TEST_F(RenderOptionsTest, KeywordsSetTheirBits) {
  // Some values are less regular than they look. AutoClass=All covers tables, rows and columns but
  // not sections, which need AutoClass=Section. FormulaTrue=notes,web keeps notes and drops web,
  // while compute,save,web combine. CSV=Yes brings the field limit along unless
  // CSVFieldSizeLimit=No takes it away.
  const FlagCase cases[] = {
      {"ForceParagraphs=Yes", 1, rf1::kForceParagraphs, 0},
      {"Generation=Fragment", 1, rf1::kFragment, rf1::kSparse},
      {"Generation=Sparse", 1, rf1::kSparse, rf1::kFragment},
      {"StandardFontTags=Yes", 1, rf1::kStandardFontTags, 0},
      {"RaiseLinkEvent=Doc", 1, rf1::kLinkEventDoc, rf1::kLinkEventUrl},
      {"RaiseLinkEvent=all", 1, rf1::kLinkEventDoc | rf1::kLinkEventUrl, 0},
      {"PreserveSpaces=Yes", 1, rf1::kPreserveSpaces, 0},
      {"WAICompliant=Yes", 1, rf1::kWaiCompliant, 0},
      {"AddNewlines=CRLF", 1, rf1::kCrLf, rf1::kLf},
      {"AddNewlines=NL", 1, rf1::kLf, rf1::kCrLf},
      {"Translation=Yes", 1, rf1::kTranslate, 0},
      {"OutputToEvent=Yes", 1, rf1::kOutputToEvent, 0},
      {"CSSBorders=Yes", 1, rf1::kCssBorders, 0},
      {"MakeURLHotspots=Yes", 1, rf1::kUrlHotspots, 0},
      {"SupportGMail=Yes", 1, rf1::kGmail, 0},
      {"SupportRoundtrip=Yes", 1, rf1::kRoundtrip, 0},
      {"MoveStylesInline=Yes", 2, rf2::kStylesInline, 0},
      {"EncapsulateTable=No", 2, 0, rf2::kEncapsulateTable},
      {"ImageRelativeToPage=Yes", 2, rf2::kImageRelativeToPage, 0},
      {"HideFullPercent=Yes", 2, rf2::kHideFullPercent, 0},
      {"TabbedTablesInCSS=Yes", 2, rf2::kTabbedTablesInCss, 0},
      {"SectionsInCSS=Yes", 2, rf2::kSectionsInCss, 0},
      {"ExtendedSpecialCharacters=No", 2, rf2::kNoExtendedSpecials, 0},
      {"RespectHiddenFormulas=Yes", 2, rf2::kRespectHideWhen, 0},
      {"URLEncodeFilenames=Yes", 2, rf2::kUrlEncodeNames, 0},
      {"OpenFormElement=Yes", 2, rf2::kOpenFormElement, 0},
      {"DisableDoclinks=Yes", 2, rf2::kDisableDoclinks, 0},
      {"DoclinksRelative=Yes", 2, rf2::kRelativeDoclinks, 0},
      {"OutputToEvent=100 OutputAllToEvent=Yes", 3, rf3::kAllToEvent, 0},
      {"AutoQuoteHTMLParams=Yes", 3, rf3::kQuoteParams, 0},
      {"FillEmptyTableCells=Yes", 3, rf3::kFillEmptyCells, 0},
      {"SuppressImages=Yes SuppressAttachments=Yes SuppressLinks=Yes", 3,
       rf3::kSuppressImages | rf3::kSuppressAttachments | rf3::kSuppressLinks, 0},
      {"RespectHiddenFormulas=Yes PreviewMode=Yes WebMode=Yes", 3, rf3::kPreviewMode | rf3::kWebMode, 0},
      {"PreviewMode=Yes WebMode=Yes", 3, 0, rf3::kPreviewMode | rf3::kWebMode},
      {"UseXMLEntities=Yes", 3, rf3::kXmlEntities, 0},
      {"SuppressFonts=all", 3,
       rf3::kSuppressFace | rf3::kSuppressSize | rf3::kSuppressAttributes | rf3::kSuppressColor, 0},
      {"SuppressFonts=face,colour", 3, rf3::kSuppressFace | rf3::kSuppressColor,
       rf3::kSuppressSize | rf3::kSuppressAttributes},
      {"SparseTable=Yes", 4, rf4::kSparseTable, rf4::kSparseByWidth},
      {"SparseTable=Width", 4, rf4::kSparseTable | rf4::kSparseByWidth, 0},
      {"AutoTag=Row,Cell", 4, rf4::kTagRows | rf4::kTagCells, rf4::kTagTables},
      {"AutoClass=All", 4, rf4::kClassTables | rf4::kClassRows | rf4::kClassColumns, rf4::kClassSections},
      {"AutoClass=Section", 4, rf4::kClassSections, rf4::kClassTables},
      {"UsePTags=Yes", 4, rf4::kUsePTags, 0},
      {"", 4, rf4::kAllowEmptyDivs, rf4::kRelativeIndentsOff},
      {"AllowEmptyDivs=No", 4, 0, rf4::kAllowEmptyDivs},
      {"SuppressDivInfo=Yes", 4, rf4::kSuppressDivInfo, 0},
      {"RelativeIndents=No", 4, rf4::kRelativeIndentsOff, 0},
      {"HybridFontTags=Yes", 4, rf4::kHybridFontTags, 0},
      {"CheckParaIDs=Yes", 4, rf4::kCheckParaIds, 0},
      {"SupportOutlook=Yes", 4, rf4::kLogImprovements, 0},
      {"AddFontColor=Yes", 4, rf4::kAddFontColor, 0},
      {"CaptionTablesInCSS=Yes", 5, rf5::kCaptionTablesInCss, 0},
      {"SupportOutlook=Yes", 5, rf5::kOutlook, 0},
      {"OpenFormData=Yes", 5, rf5::kOpenFormData, 0},
      {"PlimLinksSections=Yes PlimLinksTabs=Yes", 5, rf5::kPlimSections | rf5::kPlimTabs, 0},
      {"XPage=Yes", 5, rf5::kXPage, 0},
      {"RelativePtSize=Em", 5, rf5::kRelativePtSize, rf5::kRelativePtPercent},
      {"RelativePtSize=%", 5, rf5::kRelativePtSize | rf5::kRelativePtPercent, 0},
      {"RestoreCSSRefs=Yes AttachmentLinks=Yes", 5, rf5::kRestoreCssRefs | rf5::kAttachmentLinks, 0},
      {"OnClickTablesInCSS=Yes", 5, rf5::kOnClickTablesInCss, 0},
      {"HideAttachments=Yes ImageAttachmentsAtBottom=Yes", 5,
       rf5::kHideAttachments | rf5::kImageAttachmentsAtBottom, 0},
      {"UseJavaScript=Yes", 5, rf5::kCaptionTablesInCss | rf5::kOnClickTablesInCss, 0},
      {"SuppressSectionLines=Yes RenderBegin=Yes", 6, rf6::kSuppressSectionLines | rf6::kRenderBegin, 0},
      {"UseFileReference=Yes UseImageResourceRef=Yes ConsolidatePABIDS=Yes", 6,
       rf6::kFileReference | rf6::kImageResourceRef | rf6::kConsolidatePabIds, 0},
      {"", 6, rf6::kAttachCaption | rf6::kReplaceWingdings, rf6::kAttachCaptionFigure},
      {"UseAttachCaption=Figure", 6, rf6::kAttachCaption | rf6::kAttachCaptionFigure, 0},
      {"UseAttachCaption=No", 6, 0, rf6::kAttachCaption | rf6::kAttachCaptionFigure},
      {"UseJavaScript=Pseudo", 6, rf6::kPseudoJavaScript, 0},
      {"PseudoJavaScript=Yes", 6, rf6::kPseudoJavaScript, 0},
      {"ExpandAll=Yes WrapMailFields=Yes TextButtons=Yes", 6,
       rf6::kExpandAll | rf6::kWrapMailFields | rf6::kTextButtons, 0},
      {"ReplaceWingdings=No", 6, 0, rf6::kReplaceWingdings},
      {"RaiseNamesEvent=Images", 7, rf7::kNamesEventImages, rf7::kNamesEventAttachments},
      {"RaiseNamesEvent=AllNames", 7, rf7::kNamesEventImages | rf7::kNamesEventAttachments, 0},
      {"RaiseNamesEvent=Files", 7, rf7::kNamesEventAttachments, rf7::kNamesEventImages},
      {"FormulaLanguage=Yes CSV=Yes", 8, render_data::kFormulaLanguage, render_data::kCsv},
      {"CSV=Yes", 8, render_data::kCsv | render_data::kCsvFieldLimit, 0},
      {"CSV=Yes CSVFieldSizeLimit=No", 8, render_data::kCsv, render_data::kCsvFieldLimit},
      {"JSON=Yes", 8, render_data::kJson, 0},
      {"XML=Yes", 8, render_data::kXml, 0},
      {"ICS=Yes ICSImages=No ContentTransferEncoding=base64", 8, render_data::kIcs | render_data::kIcsNoImages,
       render_data::kBase64},
      {"ContentTransferEncoding=quoted-printable", 8, render_data::kQuotedPrintable, render_data::kBase64},
      {"AttachedFileNewline=NL", 8, render_data::kAttachedFileNewline, 0},
      {"FormulaTrue=all", 9, render_formula::kGiven | render_formula::kAll, render_formula::kNotes},
      {"FormulaTrue=none", 9, render_formula::kGiven, render_formula::kNew},
      {"FormulaTrue=compute,save,web", 9,
       render_formula::kGiven | render_formula::kCalc | render_formula::kSave | render_formula::kWeb,
       render_formula::kNotes | render_formula::kNew},
      {"FormulaTrue=notes,web", 9, render_formula::kGiven | render_formula::kNotes, render_formula::kWeb},
  };
  for (const FlagCase& t : cases) {
    const std::uint32_t w = FlagWord(Parse(t.options), t.word);
    // Comparing with the whole mask demands each bit of it. A test for nonzero would let
    // SuppressFonts=face,colour pass with just one of its two bits.
    EXPECT_EQ(w & t.set, t.set) << t.options;
    EXPECT_EQ(w & t.clear, 0u) << t.options;
  }
}

// HTML is the fallback: a null kind, an empty one and an unknown one such as "RTF" all end there.
// XHTML is matched without regard to case and may be followed by a space and more words, but
// "XHTML2" is not taken for it. The closer " /" goes with XHTML alone, where an empty element has
// to be closed, as in <br />.
TEST_F(RenderOptionsTest, DialectFromOutputKind) {
  struct Case {
    const char* kind;
    std::uint16_t dialect;
    const char* closer;
  } cases[] = {{nullptr, render_dialect::kHtml, ""},       {"", render_dialect::kHtml, ""},
               {"HTML 4.01 Strict", render_dialect::kHtml, ""}, {"XHTML 1.0 Strict", render_dialect::kXhtml, " /"},
               {"xhtml", render_dialect::kXhtml, " /"},    {"XHTML2", render_dialect::kHtml, ""},
               {"Plain Text", render_dialect::kPlain, ""}, {"Passthrough", render_dialect::kPlain, ""},
               {"RTF", render_dialect::kHtml, ""}};
  for (const Case& t : cases) {
    RenderContext& c = Parse("", Target{t.kind});
    EXPECT_EQ(c.dialect, t.dialect) << Text(t.kind);
    EXPECT_STREQ(c.emptyCloser, t.closer) << Text(t.kind);
  }
}

TEST_F(RenderOptionsTest, ReadingRules) {
  // First occurrence wins, case of the keyword does not matter.
  EXPECT_EQ(Parse("SuppressImages=No suppressimages=Yes").flags3 & rf3::kSuppressImages, 0u);
  // The counterpart of the check above: the lower-case keyword does set the bit when it stands
  // alone, so the zero there comes from the earlier No and not from the spelling.
  EXPECT_NE(Parse("suppressimages=Yes").flags3 & rf3::kSuppressImages, 0u);
  // The 41st name is not seen.
  std::string many;
  // Filler0 to Filler39 use up the 40 places, and the trailing space separates the last of them
  // from the keyword appended next.
  for (int i = 0; i < 40; ++i) many += "Filler" + std::to_string(i) + "=1 ";
  EXPECT_EQ(Parse(many + "SuppressImages=Yes").flags3 & rf3::kSuppressImages, 0u);
  // The keyword past the limit is not counted either. context_ is the result of the Parse one line
  // up.
  EXPECT_EQ(context_->optionCount, 40);
  // A null option string is an empty one.
  context_ = std::make_unique<RenderContext>();
  // Called directly because Parse takes a std::string and could not pass a null pointer on.
  ParseRenderOptions(session_.get(), context_.get(), 0, 0, "HTML", nullptr, 0, 0, nullptr);
  EXPECT_EQ(context_->optionCount, 0);
  EXPECT_EQ(context_->charset, 32);
  // A null context is left alone.
  ParseRenderOptions(session_.get(), nullptr, 0, 0, "HTML", "X=1", 3, 0, nullptr);
  // Neither call with a null context leaves a result to look at; getting past both without a crash
  // is the check.
  ResetRenderState(session_.get(), nullptr);
}

// For plain text these three keywords have no effect, though the same BasePathname and
// PreserveSpaces work for HTML in the other tests. Two settings come from the kind itself: a
// newline on each paragraph, which HTML leaves off, and a chunk size of 64894 where HTML without
// options gets 16351.
TEST_F(RenderOptionsTest, PlainTextStopsEarly) {
  RenderContext& c = Parse("BasePathname=/x PreserveSpaces=Yes ImageHandling=Ignore", Target{"Plain Text"});
  EXPECT_EQ(c.basePath[0], '\0');
  EXPECT_EQ(c.flags1 & rf1::kPreserveSpaces, 0u);
  EXPECT_EQ(c.imageHandling, image_handling::kDefault);
  EXPECT_EQ(c.run.newlineOnParagraph, 1u);
  EXPECT_EQ(c.outputChunkSize, 64894u);
}

// Without a keyword the length is 0, or 512 for MIME, or 72 for MIME in base64. A number that is
// too small, such as 0 or 19, becomes 72, but a word such as "zero" gives 0. Base64 caps a given
// 100 at 76. AddNewlines=Yes brings 72 by itself, and AddNewlines=No gives 0 even against a given
// length.
TEST_F(RenderOptionsTest, LineLength) {
  struct Case {
    const char* options;
    std::uint32_t mime;
    std::uint16_t length;
  } cases[] = {{"", 0, 0},
               {"", 1, 512},
               {"ContentTransferEncoding=base64", 1, 72},
               {"MaxLineLength=0", 0, 72},
               {"MaxLineLength=19", 0, 72},
               {"MaxLineLength=zero", 0, 0},
               {"MaxLineLength=100", 0, 100},
               {"MaxLineLength=100 ContentTransferEncoding=base64", 0, 76},
               {"AddNewlines=Yes", 0, 72},
               {"MaxLineLength=100 AddNewlines=No", 0, 0}};
  // The MIME switch is part of the message because the empty option text appears twice with
  // different lengths.
  for (const Case& t : cases)
    EXPECT_EQ(Parse(t.options, Target{"HTML", t.mime}).maxLineLength, t.length) << t.options << " mime " << t.mime;
  EXPECT_EQ(Parse("NewlineOnParagraph=Yes").run.newlineOnParagraph, 1u);
  EXPECT_EQ(Parse("").run.newlineOnParagraph, 0u);
}

// CharsetNum=0 gives the same 32 as a parse without options. When both keywords are present the
// number decides over the name.
TEST_F(RenderOptionsTest, Charset) {
  EXPECT_EQ(Parse("CharsetNum=0").charset, 32);
  EXPECT_EQ(Parse("CharsetNum=171 Charset=utf-8").charset, 171);
  EXPECT_EQ(Parse("Charset=x-1251-cp").charset, 81);
}

// OutputToEvent is a switch and a size in one. A number turns the event on and is held within
// limits: 50 rises to 80 and 100000 falls to 64382. The upper limit is lower for data formats, so
// 40000 with CSV falls to 32667 and 100000 with JSON to 16351. Yes stands for 8192, and 0 still
// turns the event on, unlike No.
TEST_F(RenderOptionsTest, OutputChunkSize) {
  struct Case {
    const char* options;
    std::uint32_t size;
    bool event;
  } cases[] = {{"OutputToEvent=50", 80, true},
               {"OutputToEvent=100000", 64382, true},
               {"OutputToEvent=Yes", 8192, true},
               {"OutputToEvent=0", 0, true},
               {"OutputToEvent=No", 0, false},
               {"OutputToEvent=100000 JSON=Yes", 16351, true},
               {"OutputToEvent=40000 CSV=Yes", 32667, true},
               {"", 16351, false},
               {"CSV=Yes", 32667, false}};
  for (const Case& t : cases) {
    RenderContext& c = Parse(t.options);
    EXPECT_EQ(c.outputChunkSize, t.size) << t.options;
    EXPECT_EQ((c.flags1 & rf1::kOutputToEvent) != 0, t.event) << t.options;
  }
  // MIME without a file has its own default, where the same empty option text gives 16351 for
  // plain HTML.
  EXPECT_EQ(Parse("", Target{"HTML", 1}).outputChunkSize, 8192u);
}

// Checks how presets meet explicit keywords. PreserveSpaces=No holds beside PlimLinks=Yes, and the
// attachment caption, on by default, is off under that preset.
TEST_F(RenderOptionsTest, PresetsAndDefaults) {
  RenderContext& plim = Parse("PlimLinks=Yes PreserveSpaces=No ProcName=HTTPd PrependBody=<b>");
  EXPECT_EQ(plim.flags1 & rf1::kPreserveSpaces, 0u);
  EXPECT_NE(plim.flags5 & rf5::kPlimLinksPreset, 0u);
  EXPECT_NE(plim.flags5 & rf5::kHttpProcess, 0u);
  EXPECT_EQ(plim.flags6 & rf6::kAttachCaption, 0u);
  EXPECT_EQ(plim.css3Features, render_css3::kAll);
  EXPECT_EQ(plim.preserveTabs, 3);
  EXPECT_STREQ(plim.prependBody, "<b>");
  // The process name has to match further than "http": "HTTPd" in the parse above sets the bit,
  // and this shorter name does not.
  EXPECT_EQ(Parse("PlimLinks=Yes ProcName=http").flags5 & rf5::kHttpProcess, 0u);

  RenderContext& mirelda = Parse("Brasken=Yes");
  EXPECT_NE(mirelda.flags2 & (rf2::kMireldaPreset | rf2::kRelativeDoclinks), 0u);
  EXPECT_EQ(mirelda.forceFontColor, 1u);

  EXPECT_EQ(Parse("SuppressFonts=size ForceFontSize=Yes").forceFontSize, 1u);
  // Suppressing font sizes does not by itself force one, not even under the preset; the line above
  // needed ForceFontSize=Yes for that.
  EXPECT_EQ(Parse("PlimLinks=Yes SuppressFonts=size").forceFontSize, 0u);

  // MIME without a file: fragment and inline styles; Generation= other than
  // Fragment clears fragment but keeps inline styles.
  RenderContext& mime = Parse("Generation=Full", Target{"HTML", 1});
  EXPECT_EQ(mime.flags1 & rf1::kFragment, 0u);
  EXPECT_NE(mime.flags2 & rf2::kStylesInline, 0u);
  EXPECT_NE(mime.flags1 & rf1::kTranslate, 0u);
  // This is the MIME answer while no file is named. With a file its extension decides, as the .mht
  // and .eml checks of ImageAndAttachmentHandling show.
  EXPECT_EQ(mime.attachmentHandling, attachment_handling::kByReference);
}

TEST_F(RenderOptionsTest, FontsAndFeatures) {
  RenderContext& c = Parse("StandardFontTags=Yes Font5=72 Font6=72 Font1=0");
  // Keywords count from 1 and the array from 0, so Font6 is the last entry. Font6=72 is taken as
  // given, while Font5=72 ends at 18 and Font1=0 at 8: neither of those two values is stored.
  const std::uint16_t expected[6] = {8, 10, 12, 14, 18, 72};
  for (int i = 0; i < 6; ++i) EXPECT_EQ(c.fontSizeThresholds[i], expected[i]) << i;
  EXPECT_EQ(Parse("Font6=30").fontSizeThresholds[5], 24);
  EXPECT_EQ(Parse("CSS3=rgba,radius HTML5=RTRegion").css3Features, render_css3::kRgba | render_css3::kRadius);
  EXPECT_EQ(context_->html5Features, render_html5::kRichTextRegions);
  // InitialFont2 fills the second place and leaves the first at its default. SymbolFont likewise
  // replaces one substitute and leaves its neighbour at "sans-serif".
  RenderContext& f = Parse("InitialFont2=Georgia SymbolFont=Wingdings UseCurlyBracesInline=yes");
  EXPECT_STREQ(f.initialFonts[0], "Default Sans Serif");
  EXPECT_STREQ(f.initialFonts[1], "Georgia");
  EXPECT_STREQ(f.substituteFonts[5], "Wingdings");
  EXPECT_STREQ(f.substituteFonts[4], "sans-serif");
  EXPECT_STREQ(f.braceOpen, "{");
  // XML itself does not define the name nbsp, so output limited to XML entities needs the numeric
  // form.
  EXPECT_STREQ(Parse("UseXMLEntities=Yes").nbsp, "&#160;");
  EXPECT_STREQ(Parse("").nbsp, "&nbsp;");
  EXPECT_STREQ(context_->braceOpen, "");
  // Sizes are held between 8 and 72, so 5 becomes 8 and 100 becomes 72. Text that is no number
  // gives 12 and not the lower limit.
  EXPECT_EQ(Parse("IconPtSize=5").iconPtSize, 8u);
  EXPECT_EQ(Parse("IconPtSize=100").iconPtSize, 72u);
  EXPECT_EQ(Parse("IconPtSize=big").iconPtSize, 12u);
  EXPECT_EQ(Parse("PreserveTabs=200").preserveTabs, 80);
  // A value of UseJavaScript that is neither Yes nor Pseudo does not stop SectionsInCSS from being
  // read, and the bit for tabbed tables stays clear.
  EXPECT_EQ(Parse("UseJavaScript=Maybe SectionsInCSS=Yes").flags2 & rf2::kSectionsInCss, rf2::kSectionsInCss);
  EXPECT_EQ(context_->flags2 & rf2::kTabbedTablesInCss, 0u);
}

TEST_F(RenderOptionsTest, StyleSheetAndTabTexts) {
  // The tab colour is kept here because UseJavaScript=Yes is present. The last check of this test
  // gives the colour alone and finds it null.
  RenderContext& c = Parse(
      "IncludeCSSLink=a.css IncludeCSSLink3=c.css UseJavaScript=Yes CSSTabSelTextColor=red Onload=go()");
  EXPECT_EQ(Text(c.cssLinks[0]), "a.css");
  EXPECT_EQ(c.cssLinks[2], nullptr);  // chained: the second is missing
  EXPECT_EQ(Text(c.tabColors[5]), "red");
  EXPECT_EQ(Text(c.onloadScript), "go()");
  EXPECT_EQ(Parse("CSSTabSelTextColor=red").tabColors[5], nullptr);
}

// The two keywords work independently: each row changes one setting and leaves the other at 1. An
// unknown AttachmentHandling value also ends at 1, while Ignore gives 0 for either keyword.
TEST_F(RenderOptionsTest, ImageAndAttachmentHandling) {
  struct Case {
    const char* options;
    std::uint16_t images;
    std::uint16_t attachments;
  } cases[] = {{"AttachmentHandling=disk", 1, 2},        {"AttachmentHandling=byref", 1, 8},
               {"AttachmentHandling=whatever", 1, 1},    {"AttachmentHandling=Ignore", 1, 0},
               {"ImageHandling=Resources", 4, 1},        {"ImageHandling=ignore", 0, 1},
               {"ImageHandling=Disk", 2, 1}};
  for (const Case& t : cases) {
    RenderContext& c = Parse(t.options);
    EXPECT_EQ(c.imageHandling, t.images) << t.options;
    EXPECT_EQ(c.attachmentHandling, t.attachments) << t.options;
  }
  // Two MIME files that differ in their extension alone: .mht puts attachments on disk, .eml
  // refers to them by name.
  EXPECT_EQ(Parse("", Target{"HTML", 1, 1, "/o/a.mht"}).attachmentHandling, attachment_handling::kDisk);
  EXPECT_EQ(Parse("", Target{"HTML", 1, 1, "/o/a.eml"}).attachmentHandling, attachment_handling::kByName);
  RenderContext& disk = Parse("", Target{"HTML", 0, 1, "/o/a.html"});
  EXPECT_EQ(disk.imageHandling, image_handling::kDisk);
  // Compares the whole word, so writing to a file must not bring any of the naming bits of the
  // same word along.
  EXPECT_EQ(disk.flags7, rf7::kImageResourceToDisk);
  EXPECT_EQ(disk.localSymbols, 1u);

  // An empty image path takes resources from the current database.
  RenderContext& res = Parse("ImageHandling=RESOURCE ImageFilePath=");
  EXPECT_NE(res.flags1 & rf1::kResourcesFromCurrentDb, 0u);
  // No database is opened for the empty path, so the handle stays 0 and the session reports no
  // error. That error check has to come before the next parse, which fails on purpose in the same
  // session.
  EXPECT_EQ(res.imageResourceDb, 0u);
  EXPECT_EQ(session_->errorCode, 0);
  Parse("ImageHandling=RESOURCE ImageFilePath=no/such/base.rzd");
  // A resource database that cannot be found is reported through the session, as the parser's
  // caller gets nothing back from Parse but the context.
  EXPECT_EQ(session_->errorCode, 20017);
}

TEST_F(RenderOptionsTest, FileNaming) {
  // MD5 names win over the universal id folder: both keywords are given, and the folder bit stays
  // clear.
  RenderContext& md5 = Parse("ImageHandling=Disk MD5AsName=Yes ImageUNIDAsFolder=Yes");
  EXPECT_NE(md5.flags6 & (rf6::kImageMd5Name | rf6::kAttachmentMd5Name), 0u);
  EXPECT_EQ(md5.flags7 & rf7::kImageUnidFolder, 0u);
  RenderContext& folder = Parse("ImageHandling=Disk ImageUNIDFldAsFolder=Yes AttachmentUNIDAsPrefix=Yes");
  // Masking with three bits and comparing with two shows at once that the folder and field bits
  // are on and the prefix bit is off. The attachment prefix of the same parse does not leak into
  // the images' bit.
  EXPECT_EQ(folder.flags7 & (rf7::kImageUnidFolder | rf7::kImageUnidField | rf7::kImageUnidPrefix),
            rf7::kImageUnidFolder | rf7::kImageUnidField);
  EXPECT_NE(folder.flags7 & rf7::kAttachmentUnidPrefix, 0u);
  // Attachments by reference and images by default: no naming keyword read.
  RenderContext& none = Parse("AttachmentHandling=Ref UNIDAsPrefix=Yes ImageUseName=Yes");
  // With ImageHandling=Disk added, as in the next line, a naming keyword for images does reach
  // this word.
  EXPECT_EQ(none.flags7, 0u);
  EXPECT_NE(Parse("ImageHandling=Disk ImageOverwrite=No").flags7 & rf7::kImageNoOverwrite, 0u);
}

TEST_F(RenderOptionsTest, DataImagesExtensionCapsule) {
  // A limit of 100 is raised to 256. Maximum lifts the limit altogether, and for ICS the value No
  // still leaves 2048.
  EXPECT_EQ(Parse("DataImages=100").dataImageLimit, 256u);
  EXPECT_EQ(Parse("DataImages=Maximum").dataImageLimit, kDataImagesNoLimit);
  EXPECT_EQ(Parse("ICS=Yes DataImages=No").dataImageLimit, 2048u);
  // An empty extension is not the same as a missing keyword: the first gives "none", the second
  // ".html".
  EXPECT_STREQ(Parse("Extension=").extension, "none");
  EXPECT_STREQ(Parse("").extension, ".html");
  // Levels above 2 are brought down to 2, and yes counts as 1.
  EXPECT_EQ(Parse("Capsule=5").capsuleLevel, 2);
  EXPECT_EQ(Parse("Capsule=yes").capsuleLevel, 1);
  EXPECT_EQ(context_->includeToc, 1u);
  EXPECT_EQ(Parse("IncludeTOC=No").includeToc, 0u);

  // An EPUB page preset: ".xhtml" and capsule 0 whatever the keyword says.
  options_ = "Capsule=2";
  RenderContext epub;
  // The bit must be in place before the parse, which Parse cannot offer because it makes its own
  // context. Hence the local one.
  epub.flags5 = rf5::kEpubPage;
  ParseRenderOptions(session_.get(), &epub, 0, 0, "XHTML", options_.c_str(), 0, 0, nullptr);
  EXPECT_STREQ(epub.extension, ".xhtml");
  EXPECT_EQ(epub.capsuleLevel, 0);
  // TearDown knows context_ only, so this local context is released by hand while the session is
  // alive.
  FreeRenderContext(session_.get(), &epub);
}

TEST_F(RenderOptionsTest, DirectoriesAndLinks) {
  RenderContext& c = Parse("InPlaceImageURLDirectory=*NONE* ResourcePath=a/b/ DBResource=c\\d\\ "
                           "DefaultURLDirectory=c:\\web\\ ImageURLDirectory=");
  EXPECT_EQ(Text(c.inPlaceImageUrlDirectory), "");
  EXPECT_EQ(Text(c.resourcePath), "a\\b");
  EXPECT_EQ(Text(c.dbResourcePath), "c/d");
  EXPECT_EQ(Text(c.imageUrlDirectory), "");
  EXPECT_EQ(Text(c.linkUrlDirectory), "file:///c:/web");
  EXPECT_EQ(Text(c.attachmentUrlDirectory), "file:///c:/web");
  // The marker counts in capitals alone; in lower case it is kept as an ordinary directory name.
  EXPECT_EQ(Text(Parse("InPlaceImageURLDirectory=*none*").inPlaceImageUrlDirectory), "*none*");

  EXPECT_EQ(Text(Parse("", Target{"HTML", 1}).linkUrlDirectory), "notes://");
  // The file's folder becomes the base path and the place for images and attachments. The
  // subdirectory is the file name up to its first dot, so page.v1.html gives "page" and not
  // "page.v1".
  RenderContext& toFile = Parse("", Target{"HTML", 0, 1, "/out/dir/page.v1.html"});
  EXPECT_EQ(Text(toFile.linkUrlDirectory), "");
  EXPECT_EQ(Text(toFile.defaultSubdirectory), "page");
  EXPECT_STREQ(toFile.basePath, "/out/dir");
  EXPECT_EQ(Text(toFile.imageDirectory), "/out/dir");
  EXPECT_EQ(Text(toFile.attachmentDirectory), "/out/dir");
  EXPECT_EQ(Text(Parse("").linkUrlDirectory), "/");
  RenderContext& empty = Parse("LinkURLDirectory=");
  EXPECT_NE(empty.flags2 & rf2::kRelativeDoclinks, 0u);

  RenderContext& link = Parse("AttachmentTextInLink=Yes");
  EXPECT_EQ(link.attachmentTextInLink, 1u);
  // One keyword turns on both settings; the next line shows the second is off by default.
  EXPECT_EQ(link.attachmentLinkWithoutImage, 1u);
  EXPECT_EQ(Parse("").attachmentLinkWithoutImage, 0u);

  RenderContext& texts = Parse("CSSCheckBulletGraphic=ok.gif OpenViewString=?Open BlankAltString= "
                               "PassthruHTMLStart=<!--s-->");
  EXPECT_EQ(Text(texts.bulletGraphics[3]), "ok.gif");
  EXPECT_EQ(Text(texts.openCommands[1]), "?Open");
  // An empty blank text is stored as null, unlike the empty image directory above, which is kept
  // as "".
  EXPECT_EQ(texts.blankAltText, nullptr);
  EXPECT_EQ(Text(texts.passthruStart), "<!--s-->");
  EXPECT_NE(texts.flags3 & rf3::kCustomPassthru, 0u);
}

TEST_F(RenderOptionsTest, BasePath) {
  EXPECT_STREQ(Parse("BasePathname=/data/out").basePath, "/data/out");
  std::string longPath(3000, 'p');
  // A path that is too long is cut to 2047 characters and not refused.
  EXPECT_EQ(std::strlen(Parse("BasePathname=" + longPath).basePath), 2047u);

  const char* saved = std::getenv("TMPDIR");
  // The value is copied because setenv may invalidate the pointer getenv returned. After that,
  // saved serves just to tell an unset variable from an empty one.
  std::string keep = saved != nullptr ? saved : "";
  setenv("TMPDIR", "/var/scratch", 1);
  // The directory from TMPDIR gets a closing slash. The override below takes precedence over
  // TMPDIR and is used exactly as written.
  EXPECT_STREQ(Parse("").basePath, "/var/scratch/");
  EnvSetOverride("$VortaTempDirectory", "/srv/tmp");
  EXPECT_STREQ(Parse("").basePath, "/srv/tmp");
  // Like TMPDIR, the override is not tied to the session, so it is undone here to keep it out of
  // later tests.
  EnvClearOverride("$VortaTempDirectory");
  if (saved != nullptr) setenv("TMPDIR", keep.c_str(), 1);
  else unsetenv("TMPDIR");
}

TEST_F(RenderOptionsTest, ResetKeepsOptionsAndFreeReleasesCachedContext) {
  RenderContext& c = Parse("ForceDirection=Yes NewlineOnParagraph=Yes IncludeCSSLink=a.css");
  EXPECT_EQ(c.run.forceDirection, 1u);
  // The reset clears the state of the run, even where an option had set it, and leaves the texts
  // read from the options.
  ResetRenderState(session_.get(), &c);
  EXPECT_EQ(c.run.forceDirection, 0u);
  EXPECT_EQ(c.run.newlineOnParagraph, 0u);
  EXPECT_EQ(c.run.session, nullptr);
  EXPECT_EQ(Text(c.cssLinks[0]), "a.css");

  // The cached context is freed with its texts and the reference cleared.
  void* block = KeldoAllocate(session_.get(), __LINE__, "test", sizeof(RenderContext), 1);
  ASSERT_NE(block, nullptr);
  auto* cached = new (block) RenderContext();
  // options_ still holds the text of the Parse at the top, so this context has a style sheet link
  // of its own to release.
  ParseRenderOptions(session_.get(), cached, 0, 0, "HTML", options_.c_str(), 0, 0, nullptr);
  session_->state->renderContext = cached;
  // A null context means the one cached in the session. The fixture's own context is untouched and
  // goes in TearDown.
  FreeRenderContext(session_.get(), nullptr);
  EXPECT_EQ(session_->state->renderContext, nullptr);
}

TEST(PathToFileUrl, DrivePathsAndSeparators) {
  struct Case {
    const char* in;
    const char* out;
  } cases[] = {{"c:\\web\\", "file:///c:/web"}, {"/images/", "/images"}, {"a\\b", "a/b"}, {"", ""}};
  for (const Case& t : cases) {
    char buffer[64];
    std::strcpy(buffer, t.in);
    PathToFileUrl(buffer, sizeof buffer);
    EXPECT_STREQ(buffer, t.out) << t.in;
  }
}

}  // namespace
}  // namespace vorta
