// File data of file resources, XPages and custom controls, and the web
// editor code of a form.
#include "richtext/item/design/file_resource.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "foundation/base/le_bytes.h"
#include "foundation/base/status.h"
#include "foundation/data/formula_text.h"
#include "platform/ods/ods.h"
#include "platform/os/os_file.h"
#include "platform/store/core/item.h"
#include "richtext/item/design/formula_items.h"
#include "richtext/item/object/rtitem.h"
#include "richtext/item/object/rtitemi.h"
#include "richtext/records/chain/writeback/item_replace.h"

namespace vorta {

namespace {

constexpr std::uint16_t kFileHeaderSignature = 97;
constexpr std::uint16_t kFileSegmentSignature = 96;
constexpr std::uint16_t kEventSignature = 0xFFF9;
constexpr std::uint16_t kDataSignature = 0xFFDC;
constexpr std::uint16_t kEventEntrySignature = 0xFF5F;
constexpr std::uint16_t kEventMaximum = 16000;
constexpr std::size_t kValueBlockSize = 65406;
constexpr char kDefaultToolbar[] = "MireldaDefault";

// The web header formula: the field name (with its length), then the toolbar set.
constexpr char kWebHeaderFormula[] =
    R"~(br := @NewLine;"<META HTTP-EQUIV=\"CACHE-CONTROL\" CONTENT=\"NO-CACHE\">" + br +"<meta http-equiv=\"Content-Type\" content=\"text/html; charset=utf-8\">" + br +"<meta name=\"robots\" content=\"noindex, nofollow\">" + br +@If(@IsDocBeingEdited; "<script type=\"text/javascript\" src=\"/Mirelda/MRIntegration.rzd/ckeditor/ckeditor.js\"></script>" + br +"<script type=\"text/javascript\">" + br +"function doLoadAlternateEditor() {" + br +"var oCKeditor1 = new CKeditor( '%.*s' ) ;" + br +"oCKeditor1.BasePath  = '/Mirelda/MRIntegration.rzd/ckeditor/' ;" + br +"oCKeditor1.ToolbarSet  = '%s' ;" + br +"oCKeditor1.Height            = '500' ;" + br +"oCKeditor1.Width            = '100%%' ;" + br +"oCKeditor1.ReplaceTextarea() ;" + br +"return" + br +"} " + br + "function doSubmit () { return true } " + br + "function CKeditor_OnComplete( editorInstance ) {" + br +" window.status = editorInstance.Description ;" + br +"}"+ br +"var editmode = 'true' ; " + br +"</script>"; br +"<script type=\"text/javascript\">" + br +"function doLoadAlternateEditor () { return true } " + br + "function doSubmit () { return true } " + br + "</script>");)~";

// Appends zero bytes up to `size`.
void Grow(std::vector<std::uint8_t>& value, std::size_t size) { value.resize(size, 0); }

void AppendPiece(std::vector<std::uint8_t>& value, const std::uint8_t* piece, std::uint16_t length) {
  const std::size_t fixed = OdsLength(ods::kFileSegment);
  const std::size_t at = value.size();
  Grow(value, at + fixed);
  std::uint8_t* record = value.data() + at;
  PutU16(record, 0, kFileSegmentSignature);
  PutU32(record, 2, static_cast<std::uint32_t>(fixed + length));
  PutU16(record, 6, length);
  PutU16(record, 8, static_cast<std::uint16_t>((length + 1u) & ~1u));
  value.insert(value.end(), piece, piece + length);
  if (length % 2 != 0) value.push_back(0);
}

// Type word, file header and type text of a file data value.
void BeginFileData(std::vector<std::uint8_t>& value, const char* fileType, std::uint32_t size) {
  const std::size_t typeLength = fileType != nullptr ? std::strlen(fileType) : 0;
  const std::size_t fixed = OdsLength(ods::kFileHeader);
  Grow(value, 2 + fixed);
  PutU16(value.data(), 0, item_type::kComposite);
  std::uint8_t* header = value.data() + 2;
  PutU16(header, 0, kFileHeaderSignature);
  PutU32(header, 2, static_cast<std::uint32_t>(fixed + typeLength + (typeLength % 2)));
  PutU16(header, 6, static_cast<std::uint16_t>(typeLength));
  PutU32(header, 8, size);
  PutU32(header, 12, (size + kFileDataPiece - 1) / kFileDataPiece);
  value.insert(value.end(), fileType, fileType + typeLength);
  if (typeLength % 2 != 0) value.push_back(0);
}

// Replaces every item `name` by one composite value (type word first).
Status ReplaceWithValue(NoteHandle note, const char* name, const std::vector<std::uint8_t>& value) {
  ItemReplacement replacement;
  Status status = replacement.Begin(note, name);
  if (status == 0) {
    status = replacement.Append(item_type::kComposite, value.data() + 2, static_cast<std::uint32_t>(value.size() - 2));
  }
  if (status != 0) {
    replacement.Rollback();
    return status;
  }
  return replacement.Commit();
}

// Replaces the item's field by the value, then sets "$FileSize".
Status WriteFileData(KeldoRTItem* item, const std::vector<std::uint8_t>& value, std::uint32_t size) {
  if (value.size() > kValueBlockSize) return lib::kNoMemory;
  Status status = ReplaceWithValue(item->noteHandle, item->fieldName, value);
  if (status == 0) status = ItemSetNumber(item->noteHandle, "$FileSize", size);
  return status;
}

bool CanWrite(const KeldoRTItem* item) {
  return item != nullptr && item->noteHandle != 0 && item->fieldName != nullptr && *item->fieldName != '\0';
}

// Event and data records of one piece of event code.
void AppendEventCode(std::vector<std::uint8_t>& value, std::uint16_t event, const char* code) {
  std::string text(code);
  for (char& c : text) {
    if (c == '\r' || c == '\n') c = '\0';
  }
  if (text.size() % 2 != 0) text.pop_back();
  const auto length = static_cast<std::uint16_t>(text.size());
  const std::size_t eventSize = OdsLength(ods::kEvent);
  std::size_t at = value.size();
  Grow(value, at + eventSize);
  PutU16(value.data() + at, 0, kEventSignature);
  PutU16(value.data() + at, 2, static_cast<std::uint16_t>(eventSize));
  PutU16(value.data() + at, 8, event);
  PutU16(value.data() + at, 10, 4);
  PutU32(value.data() + at, 12, length);
  const std::size_t dataSize = OdsLength(ods::kBlobPart);
  at = value.size();
  Grow(value, at + dataSize);
  PutU16(value.data() + at, 0, kDataSignature);
  PutU16(value.data() + at, 2, static_cast<std::uint16_t>(dataSize + length));
  PutU16(value.data() + at, 4, kEventSignature);
  PutU16(value.data() + at, 6, length);
  PutU16(value.data() + at, 8, kEventMaximum);
  value.insert(value.end(), text.begin(), text.end());
}

void AppendEventEntry(std::vector<std::uint8_t>& value, std::uint16_t event) {
  const std::size_t size = OdsLength(ods::kEventEntry);
  const std::size_t at = value.size();
  Grow(value, at + size);
  PutU16(value.data() + at, 0, kEventEntrySignature);
  PutU16(value.data() + at, 2, static_cast<std::uint16_t>(size));
  PutU16(value.data() + at, 4, 2);
  PutU16(value.data() + at, 6, event);
  PutU16(value.data() + at, 8, 7);
}

// A toolbar name stands inside a quoted script text.
bool SafeToolbarName(const char* name) {
  for (const char* p = name; *p != '\0'; ++p) {
    if (*p == '\'' || *p == '"' || *p == '\\' || *p == '\r' || *p == '\n') return false;
  }
  return true;
}

}  // namespace

Status StoreFileResourceText(KeldoRTItem* item, const char* fileType, const char* content, std::uint32_t length) {
  if (!CanWrite(item)) return lib::kBadTarget;
  if (length > kFileDataLimit) return lib::kNoMemory;
  if (content == nullptr && length != 0) return lib::kBadTarget;
  std::vector<std::uint8_t> value;
  value.reserve(kValueBlockSize);
  BeginFileData(value, fileType, length);
  for (std::uint32_t done = 0; done < length;) {
    const auto piece = static_cast<std::uint16_t>(std::min<std::uint32_t>(kFileDataPiece, length - done));
    AppendPiece(value, reinterpret_cast<const std::uint8_t*>(content) + done, piece);
    done += piece;
  }
  return WriteFileData(item, value, length);
}

Status StoreFileResourceData(KeldoRTItem* item, const char* fileType, const char* path, Status* openStatus) {
  if (!CanWrite(item)) return lib::kBadTarget;
  if (path == nullptr || path[0] == '\0') return lib::kBadTarget;
  // The name goes through the platform's file services and their roots.
  std::vector<std::uint8_t> content;
  const Status read = OsReadFile(path, &content, kFileDataLimit);
  if (openStatus != nullptr) *openStatus = read;
  if (read == st::kTooLarge) return lib::kNoMemory;
  if (read == st::kIoError) return read;
  if (read != 0) return OsNameRefused(read) ? read : lib::kBadTarget;
  return StoreFileResourceText(item, fileType, reinterpret_cast<const char*>(content.data()),
                               static_cast<std::uint32_t>(content.size()));
}

Status BuildWebEditorFormCode(KeldoRTItem* item, const char*, const char* fieldName, std::uint16_t fieldNameLength,
                              const char* toolbar) {
  if (item == nullptr || item->noteHandle == 0) return lib::kBadTarget;
  if (toolbar == nullptr) toolbar = kDefaultToolbar;
  // Both names go into script and formula text: only plain names are taken.
  const std::string field(fieldName != nullptr ? fieldName : "", fieldName != nullptr ? fieldNameLength : 0);
  if (!IsFormulaFieldName(field.c_str()) || !SafeToolbarName(toolbar)) return lib::kMissing;
  std::vector<std::uint8_t> value;
  value.reserve(512);
  Grow(value, 2);
  PutU16(value.data(), 0, item_type::kComposite);
  AppendEventCode(value, 13, "doLoadAlternateEditor() ; \n");
  AppendEventCode(value, 16, "doSubmit() ; \n");
  AppendEventEntry(value, 13);
  AppendEventEntry(value, 16);
  const Status status = ReplaceWithValue(item->noteHandle, "$HTMLCode", value);
  if (status != 0) return status;
  const int written = std::snprintf(nullptr, 0, kWebHeaderFormula, static_cast<int>(field.size()), field.c_str(), toolbar);
  if (written <= 0 || written > 0xFFFF) return lib::kInvalid;
  std::vector<char> text(static_cast<std::size_t>(written) + 1);
  std::snprintf(text.data(), text.size(), kWebHeaderFormula, static_cast<int>(field.size()), field.c_str(), toolbar);
  const std::string formula(text.data(), static_cast<std::size_t>(written));
  return WriteFormulaItem(item, "$HTMLHeadTag", formula.c_str(), static_cast<std::uint16_t>(formula.size()));
}

}  // namespace vorta
