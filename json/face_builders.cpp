// The chunk faces of the element and output methods that take more than
// plain arguments: tables and rows with their column values, fields, HTML
// and graphics (whose file sources are gated, json/chunk_faces.h), chunk
// HTML generation, encoded values, and the XML methods.
#include <cjson/cJSON.h>

#include <cstring>
#include <string>

#include "foundation/base/memory.h"
#include "foundation/base/options.h"
#include "foundation/base/session.h"
#include "foundation/base/status.h"
#include "json/chunk_faces.h"
#include "json/face_call.h"
#include "platform/core/settings.h"
#include "platform/text/ascii_case.h"
#include "richtext/chunk/changes/chunk_method_bodies.h"
#include "richtext/chunk/insert/chunk_elements.h"
#include "richtext/chunk/object/chunk_ops.h"
#include "richtext/chunk/object/rtchunk.h"
#include "richtext/chunk/runner/chunk_session.h"
#include "script/classes/error_table.h"

namespace vorta {

namespace {

constexpr std::uint16_t kMaxRows = 255;
constexpr std::uint16_t kMaxColumns = 64;

// The value of an option of a request's option text ("" when absent).
std::string OptionValue(KeldoSession* session, const std::string& options, const char* name) {
  if (options.empty() || GetOption(options.c_str(), name, session->WorkText) == 0) return {};
  return session->WorkText;
}

// A file named by a request: refused (kInvalid in the status) unless the
// setting's directory holds it.
bool FileRefused(FaceCall& c, const std::string& path) {
  if (JsonRpcFileAllowed(path)) return false;
  c.chunk->status = lib::kInvalid;
  NoteFailure(c.session, path,
              EnvString(kJsonRpcFileDirectorySetting).empty()
                  ? "no file may be read: the setting JsonRpcFileDirectory is not set"
                  : "the file lies outside the directory of the setting JsonRpcFileDirectory");
  return true;
}

// The path of a file: URL ("file:" and any "//" after it), or empty.
std::string FileUrlPath(const std::string& url) {
  if (url.size() < 5 || !AsciiStartsWithNoCase(url, "file:")) return {};
  std::size_t at = 5;
  if (url.compare(at, 2, "//") == 0) at += 2;
  return url.substr(at);
}

struct JsonColumns {
  FaceCall* call;
  std::string text;  // the last column text read
};

// A column value at the cursor: a number or truth value is a width, a
// string a cell option text; anything else (absent, null, an object) the
// equal share, and the position stays.
TableColumnArg ReadJsonColumn(void* context, std::uint32_t) {
  auto* columns = static_cast<JsonColumns*>(context);
  FaceCall& c = *columns->call;
  if (JsonIsTruthy(c.cursor, nullptr)) return {TableColumnArg::kWidth, FaceNumber(c, 1.0), {}};
  if (JsonIsStringValue(c.cursor, nullptr)) {
    columns->text = FaceText(c, Need::kOptional).value_or("");
    return {TableColumnArg::kText, 0, columns->text};
  }
  return {};
}

}  // namespace

void FaceTable(FaceCall& c) {
  const std::uint16_t rows = FaceInteger(c, 0);
  const std::uint16_t columns = FaceInteger(c, 0);
  if (rows < 1 || rows > kMaxRows || columns < 1 || columns > kMaxColumns) {
    c.chunk->errorCode = script_error::kArgumentInvalid;
    return;
  }
  const std::string options = FaceText(c, Need::kOptional).value_or("");
  JsonColumns reader{&c, {}};
  AppendTableWithColumns(c.chunk, rows, columns, options.c_str(), &ReadJsonColumn, &reader);
}

void FaceRow(FaceCall& c) {
  ReleaseResultSlots(c.chunk);
  const std::uint32_t copyContents = FaceTruth(c, 0);
  const std::uint16_t rowToCopy = FaceInteger(c, 0);
  std::string texts[kTableArgumentColumns];
  const char* columns[kTableArgumentColumns] = {};
  for (int i = 0; copyContents == 0 && i < kTableArgumentColumns; ++i) {
    texts[i] = FaceText(c, Need::kOptional).value_or("");
    columns[i] = OrNull(texts[i]);
  }
  const Status status = KeldoRTChunk::AppendRow(c.chunk, copyContents, rowToCopy, columns, c.append);
  if (status != 0 && c.chunk->status == 0 && c.chunk->errorCode == 0) c.chunk->status = status;
}

void FaceField(FaceCall& c) {
  const std::optional<std::string> name = FaceText(c, Need::kRequired, "Untitled");
  if (!name.has_value()) return;
  const std::string type = FaceText(c, Need::kOptional, "Text").value_or("Text");
  const std::string edit = FaceText(c, Need::kOptional, "Editable").value_or("Editable");
  const std::string formula = FaceText(c, Need::kOptional).value_or("");
  const std::string translation = FaceText(c, Need::kOptional).value_or("");
  const std::string validation = FaceText(c, Need::kOptional).value_or("");
  const std::string font = FaceText(c, Need::kOptional).value_or("");
  const std::string choices = FaceText(c, Need::kOptional).value_or("");
  const std::string description = FaceText(c, Need::kOptional).value_or("");
  const std::string options = FaceText(c, Need::kOptional).value_or("");
  const auto field = c.append != 0 ? &KeldoRTChunk::AppendField : &KeldoRTChunk::InsertField;
  const Status status = field(c.chunk, name->c_str(), type.c_str(), edit.c_str(), OrNull(formula), Length16(formula),
                              OrNull(translation), Length16(translation), OrNull(validation), Length16(validation),
                              OrNull(font), OrNull(choices), Length16(choices), OrNull(description), OrNull(options));
  if (status != 0 && c.chunk->status == 0) c.chunk->status = status;
}

void FaceHTML(FaceCall& c) {
  ReleaseResultSlots(c.chunk);
  const std::optional<std::string> kind = FaceText(c, Need::kRequired);
  if (!kind.has_value()) return;
  const std::optional<std::string> source = FaceText(c, Need::kRequired);
  if (!source.has_value()) return;
  const std::string options = FaceText(c, Need::kOptional).value_or("");
  const std::string package = OptionValue(c.session, options, "Package=");
  if (!package.empty() && FileRefused(c, package)) return;
  if (package.empty() && HtmlSourceIsFile(kind->c_str()) && FileRefused(c, *source)) return;
  const std::string text = HtmlSourceText(c.session, kind->c_str(), *source, options.c_str());
  const Status status = KeldoRTChunk::AppendHTML(c.chunk, kind->c_str(), text.c_str(), options.c_str());
  if (status != 0 && c.chunk->status == 0) c.chunk->status = status;
}

void FaceGraphic(FaceCall& c) {
  const std::optional<std::string> kind = FaceText(c, Need::kRequired);
  if (!kind.has_value()) return;
  const std::optional<std::string> value = FaceText(c, Need::kRequired);
  if (!value.has_value()) return;
  const std::string options = FaceText(c, Need::kOptional).value_or("");
  ReleaseResultSlots(c.chunk);
  if (GraphicSourceIsFile(kind->c_str()) && FileRefused(c, *value)) return;
  if (GraphicSourceIsUrl(kind->c_str())) {
    const std::string path = FileUrlPath(*value);
    if (!path.empty() && FileRefused(c, path)) return;
  }
  const Status status = KeldoRTChunk::AppendGraphic(c.chunk, kind->c_str(), value->c_str(), OrNull(options));
  if (status != 0 && c.chunk->status == 0) c.chunk->status = status;
}

void FaceGenerate(FaceCall& c) {
  const std::string definition = FaceText(c, Need::kOptional).value_or("");
  const std::string type = FaceText(c, Need::kOptional).value_or("");
  const std::string properties = FaceText(c, Need::kOptional).value_or("");
  c.chunk->errorCode = 0;
  // The style sheet a run exports is a file the request names.
  const std::string styleSheet = OptionValue(c.session, properties, "ExportStylesheet=");
  if (!styleSheet.empty() && FileRefused(c, styleSheet)) return;
  char* html = KeldoRTChunk::GenerateHTMLText(c.chunk, OrNull(definition), OrNull(type), properties.c_str(),
                                              Length16(properties));
  KeldoFree(c.session, __LINE__, "rtchunkj", html);
}

void FaceEncodedValue(FaceCall& c) {
  const double maximum = FaceNumber(c, 0);
  const std::string object = FaceText(c, Need::kOptional).value_or("");
  const std::string encoding = FaceText(c, Need::kOptional).value_or("");
  KeldoRTChunk::GetEncodedValue(c.chunk, EncodedValueBound(maximum), EncodedEncodingCode(encoding.c_str()),
                                EncodedObjectCode(object.c_str()));
}

// XML into rich text is not offered: the request fails with "not supported".
void FaceXML(FaceCall& c) {
  const std::optional<std::string> source = FaceText(c, Need::kNotEmpty);
  if (!source.has_value()) return;
  FaceText(c, Need::kOptional);
  AppendOrInsertXML(c.chunk);
}

}  // namespace vorta
