// ConvertToHTML, ExportToHTML, ExportToEPub, ExportToICS and the three
// MIME methods: defaults, option texts in the platform set, the output
// type, and the back end's call.
#include <string>

#include "foundation/base/options.h"
#include "foundation/base/session.h"
#include "foundation/base/text.h"
#include "richtext/item/convert/rtitem_export.h"
#include "richtext/item/object/export_backends.h"
#include "richtext/item/object/item_args.h"
#include "richtext/item/object/rtitem.h"
#include "script/classes/error_table.h"
#include "script/session/arg_slots.h"

namespace vorta {

namespace {

// The leading blank keeps these options apart from the script's own text, which they are appended
// to. When the script gives none, they are the whole option string.
constexpr char kConvertToHtmlOptions[] =
    " Overwrite='Yes' ForceSave='No' OutputToEvent='Yes' OutputAllToEvent='Yes'";
constexpr char kDefaultTextHeaders[] = "Content-Type: text/plain; charset=\"UTF-8\"";

// A text argument in `slot`, or the default when absent or empty.
std::string TextOr(KeldoRTItem* item, RsxMethodCall* call, int index, int slot, const char* fallback) {
  // The text is copied into a std::string, so callers can go on using it whatever later happens to
  // the slot. The fallback may itself be null, as MimeMethod passes the item's fieldName, and then
  // the result is the empty text.
  const char* text = FillArgSlot(item, slot, ItemMethodArg(call, index));
  return text != nullptr && text[0] != '\0' ? std::string(text) : std::string(fallback != nullptr ? fallback : "");
}

// An option string (the boundary gives it in the platform set); absent is
// the empty text.
std::string OptionsArg(KeldoRTItem* item, RsxMethodCall* call, int index, int slot) {
  const char* text = FillArgSlot(item, slot, ItemMethodArg(call, index));
  return text != nullptr ? std::string(text) : std::string();
}

// HTMLType= naming XHTML (any case) makes the output XHTML.
std::string OutputType(const std::string& options, std::string type, const char* name = "HTMLType=",
                       const char* word = "XHTML") {
  char value[kOptionValueMax + 1] = {};
  // The word may stand anywhere in the value, and the fixed spelling is returned, not the
  // script's. With type "HTML" and HTMLType='xhtml', the result is "XHTML". Any other value, or no
  // such option, leaves the type as passed in.
  if (GetOption(options.c_str(), name, value) != 0 && StrFindNoCase(value, word) != nullptr) return word;
  return type;
}

// A failing back end that raised nothing itself is an API error.
void ReportExportStatus(KeldoRTItem* item, Status status) {
  if (status == 0) return;
  // The first status and the first error recorded win: a more precise one the back end left on the
  // item is not overwritten by the general one.
  if (item->lastStatus == 0) item->lastStatus = status;
  if (item->errorToRaise == 0) item->errorToRaise = script_error::kApiError;
}

// Counts bytes without the closing zero, the form in which the back ends take their option
// lengths.
std::uint32_t Length(const std::string& text) { return static_cast<std::uint32_t>(text.size()); }

// SaveAsMime (0, 0), ConvertToMime (1, 0) and ExportToMIME (1, 1).
void MimeMethod(KeldoRTItem* item, RsxMethodCall* call, std::uint32_t convert, std::uint32_t toFile) {
  // The two methods that write no file fall back to the item's own field name. Each argument goes
  // to the slot numbered one above its index.
  const std::string name = TextOr(item, call, 0, 1, toFile != 0 ? "export.mht" : item->fieldName);
  // No header lets the export build one: UTF-8, quoted-printable in mail.
  const std::string htmlHeaders = TextOr(item, call, 1, 2, "");
  // Only ConvertToMime takes text headers, at index 2, which moves the later arguments up by one.
  // Its properties are at index 3 and its HTML options at 4, while ExportToMIME has them at 2 and
  // 3.
  const bool textHeadersGiven = convert != 0 && toFile == 0;
  const std::string textHeaders = textHeadersGiven ? TextOr(item, call, 2, 3, kDefaultTextHeaders) : std::string();
  const int propertiesAt = textHeadersGiven ? 3 : 2;
  const std::string properties = OptionsArg(item, call, propertiesAt, propertiesAt + 1);
  std::string htmlOptions;
  std::string type = "HTML";
  // SaveAsMime reads no HTML options, so it passes an empty option text and the type "HTML".
  if (convert != 0) {
    htmlOptions = OptionsArg(item, call, propertiesAt + 1, propertiesAt + 2);
    type = OutputType(htmlOptions, type);
  }
  const MimeExportWords words = {0, 0, convert, toFile, 0, 0, 0, 0, 0};
  // Null tells the back end that the method has no text headers. When the method has them they are
  // never empty, since an empty argument was replaced by the default.
  ReportExportStatus(item, CurrentExportBackends().exportOneDocumentToMIME(
                   item, name.c_str(), htmlHeaders.c_str(), textHeadersGiven ? textHeaders.c_str() : nullptr,
                   type.c_str(), properties.c_str(), Length(properties), htmlOptions.c_str(), Length(htmlOptions),
                   words));
  // The range fits the longest form, ConvertToMime with five arguments; the other two fill fewer
  // slots.
  ReleaseArgStrings(item, 1, 5);
}

}  // namespace

void ConvertToHtmlMethod(KeldoRTItem* item, RsxMethodCall* call) {
  const std::string field = TextOr(item, call, 0, 1, "export.htm");
  const std::string type = TextOr(item, call, 1, 2, "HTML");
  const std::string options = OptionsArg(item, call, 2, 3) + kConvertToHtmlOptions;
  // An HTMLType option naming XHTML overrides the script's type argument, even an explicit "HTML".
  const std::string chosen = OutputType(options, type);
  ReportExportStatus(item, CurrentExportBackends().convertToHTML(item, field.c_str(), chosen.c_str(), options.c_str(),
                                                     Length(options), 0));
  ReleaseArgStrings(item, 1, 3);
}

// Works as ConvertToHtmlMethod does, but writes to a file name and passes the script's options on
// with nothing appended.
void ExportToHtmlMethod(KeldoRTItem* item, RsxMethodCall* call) {
  const std::string file = TextOr(item, call, 0, 1, "export.htm");
  const std::string type = TextOr(item, call, 1, 2, "HTML");
  const std::string options = OptionsArg(item, call, 2, 3);
  const std::string chosen = OutputType(options, type);
  ReportExportStatus(item, CurrentExportBackends().exportToHTML(item, file.c_str(), chosen.c_str(), options.c_str(),
                                                    Length(options), 0));
  ReleaseArgStrings(item, 1, 3);
}

void ExportToEPubMethod(KeldoRTItem* item, RsxMethodCall* call) {
  const std::string file = TextOr(item, call, 0, 1, "export.epub");
  const std::string type = TextOr(item, call, 1, 2, "EREADER");
  const std::string options = OptionsArg(item, call, 2, 3);
  // An EPubType value containing "app" in any case gives "App"; otherwise the type argument
  // stands, by default "EREADER".
  const std::string chosen = OutputType(options, type, "EPubType=", "App");
  ReportExportStatus(item, CurrentExportBackends().exportToEPub(item, file.c_str(), chosen.c_str(), options.c_str(),
                                                    Length(options), 0));
  ReleaseArgStrings(item, 1, 3);
}

void ExportToIcsMethod(KeldoRTItem* item, RsxMethodCall* call) {
  const std::string file = TextOr(item, call, 0, 1, "export.ics");
  TextOr(item, call, 1, 2, "");
  const std::string properties = OptionsArg(item, call, 2, 3);
  const std::string htmlOptions = OptionsArg(item, call, 3, 4);
  // There is no type argument here: the output starts as "HTML", and only HTMLType in the options
  // at index 3 can change it.
  const std::string type = OutputType(htmlOptions, "HTML");
  const IcsExportWords words = {1, 1, 0, 0, 0, 0, 0, 0, 1, 0, 1};
  ReportExportStatus(item, CurrentExportBackends().exportDocumentToICS(item, file.c_str(), type.c_str(), properties.c_str(),
                                                           Length(properties), htmlOptions.c_str(),
                                                           Length(htmlOptions), words));
  ReleaseArgStrings(item, 1, 4);
}

// ExportToMailArchive and ExportToWebArchive have no body of their own:
// rather than pass with nothing written, the call fails and says so.
void ArchiveExportMethod(KeldoRTItem* item, RsxMethodCall* call) {
  const std::string file = TextOr(item, call, 0, 1, "");
  NoteFailure(item->ItemBase::session, file,
              "the item writes no archive itself; ExportToMime writes its document as a mail or web archive");
  // Set without a check, unlike in ReportExportStatus, so this error replaces one already on the
  // item. No back end is called and lastStatus stays as it was.
  item->errorToRaise = script_error::kFeatureNotAvailable;
  ReleaseArgStrings(item, 1, 1);
}

void SaveAsMimeMethod(KeldoRTItem* item, RsxMethodCall* call) { MimeMethod(item, call, 0, 0); }
void ConvertToMimeMethod(KeldoRTItem* item, RsxMethodCall* call) { MimeMethod(item, call, 1, 0); }
void ExportToMimeMethod(KeldoRTItem* item, RsxMethodCall* call) { MimeMethod(item, call, 1, 1); }

}  // namespace vorta
