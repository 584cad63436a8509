#include "export/item/json_fields.h"

#include <cjson/cJSON.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "foundation/base/options.h"
#include "platform/text/ascii_case.h"
#include "platform/text/xlate.h"
#include "richtext/chunk/object/chunk_ops.h"
#include "richtext/chunk/object/rtchunk.h"
#include "richtext/item/object/rtitem.h"
#include "richtext/item/object/rtitemi.h"
#include "richtext/records/chain/hooks/chunk_hooks.h"
#include "script/session/rsx_base.h"

namespace vorta {

namespace {

constexpr std::size_t kTextMax = 63;
constexpr std::size_t kReadableMax = 64;
constexpr std::size_t kHorizontalMax = 10;
constexpr std::size_t kVerticalMax = 254;

enum class Layout { Text, Vertical, Horizontal };

struct FieldDescription {
  std::string label;
  std::string name;
};

// "_" and "$" read as blanks, and a capital after a small letter starts a
// new word.
std::string Readable(std::string_view name) {
  std::string out;
  for (std::size_t i = 0; i < name.size(); ++i) {
    const char c = name[i];
    if (c == '_' || c == '$') {
      out += ' ';
      continue;
    }
    if (c >= 'A' && c <= 'Z' && i > 0 && name[i - 1] >= 'a' && name[i - 1] <= 'z') out += ' ';
    out += c;
  }
  return out.substr(0, kReadableMax);
}

// At most kTextMax bytes, never inside a character.
std::string Cut(const char* text) {
  std::string_view whole(text);
  std::size_t n = std::min(whole.size(), kTextMax);
  while (n > 0 && n < whole.size() && (static_cast<unsigned char>(whole[n]) & 0xC0) == 0x80) --n;
  return std::string(whole.substr(0, n));
}

// The JSON's texts are UTF-8; names and labels go into the item in the
// platform's set, as every other text of the item.
bool InPlatformSet(FieldDescription* out) {
  out->name = ToPlatform(out->name);
  out->label = ToPlatform(out->label);
  return !out->name.empty();
}

// The label and field a child describes; false for a child to skip.
bool Describe(const cJSON* child, FieldDescription* out) {
  if (cJSON_IsString(child)) {
    out->name = Cut(child->valuestring);
    out->label = Readable(out->name);
    return InPlatformSet(out);
  }
  if (!cJSON_IsObject(child)) return false;
  const cJSON* name = cJSON_GetObjectItem(child, "FieldName");
  if (!cJSON_IsString(name)) return false;
  out->name = Cut(name->valuestring);
  const cJSON* text = cJSON_GetObjectItem(child, "Text");
  out->label = cJSON_IsString(text) ? Cut(text->valuestring) : Readable(out->name);
  return InPlatformSet(out);
}

Layout TableLayout(const char* properties) {
  char value[kOptionValueMax + 1] = {};
  if (properties == nullptr || GetOption(properties, "AsTable=", value) == 0 || value[0] == '\0' ||
      AsciiEqualNoCase(value, "No"))
    return Layout::Text;
  return AsciiStartsWithNoCase(value, "horiz") ? Layout::Horizontal : Layout::Vertical;
}

Status AppendEditableField(KeldoRTChunk* chunk, const std::string& name, const char* fieldProperties) {
  return KeldoRTChunk::AppendField(chunk, name.c_str(), "Text", "Editable", nullptr, 0, nullptr, 0, nullptr, 0,
                                   nullptr, nullptr, 0, nullptr, fieldProperties);
}

void AppendAsText(KeldoRTItem* item, const std::vector<FieldDescription>& fields, const char* fieldProperties) {
  for (const FieldDescription& field : fields) {
    KeldoRTChunk* chunk = item->defaultChunk;
    if (chunk == nullptr) return;
    const std::string label = field.label + ": ";
    KeldoRTChunk::AppendText(chunk, label.c_str(), static_cast<std::uint32_t>(label.size()), nullptr);
    AppendEditableField(chunk, field.name, fieldProperties);
    // Each field is written back before the next is read.
    if (KeldoRTItem::Commit(item) != 0) return;
  }
}

// A chunk over the item's last table (the one just appended), destroyed
// with the object.
class TableChunk {
 public:
  explicit TableChunk(KeldoRTItem* item) : chunk_(CreateItemChunk(item, "Table 1")) {
    if (chunk_ != nullptr && !KeldoRTChunk::GetLastTarget(chunk_)) Drop();
  }
  ~TableChunk() { Drop(); }
  TableChunk(const TableChunk&) = delete;
  TableChunk& operator=(const TableChunk&) = delete;
  KeldoRTChunk* get() const { return chunk_; }

 private:
  void Drop() {
    if (chunk_ != nullptr)
      if (RSXBase* object = ChunkObject(chunk_); object != nullptr) object->Destroy(1);
    chunk_ = nullptr;
  }
  KeldoRTChunk* chunk_;
};

// The label into one cell, the field into another.
void FillCell(KeldoRTChunk* table, const FieldDescription& field, const std::string& labelCell,
              const std::string& fieldCell, const char* fieldProperties) {
  std::string label = field.label + ": ";
  KeldoRTChunk::SetTextValue(table, labelCell.c_str(), label.data(), static_cast<std::uint16_t>(label.size()),
                             nullptr);
  if (KeldoRTChunk::ZoomIn(table, fieldCell.c_str())) {
    AppendEditableField(table, field.name, fieldProperties);
    KeldoRTChunk::ZoomOut(table);
  }
}

void AppendAsTable(KeldoRTItem* item, Layout layout, const std::vector<FieldDescription>& fields,
                   const char* properties, const char* columnProperties, const char* fieldProperties) {
  const char* columns[20] = {};
  const bool horizontal = layout == Layout::Horizontal;
  const std::size_t columnCount = horizontal ? fields.size() : 2;
  for (std::size_t i = 0; i < columnCount; ++i) columns[i] = horizontal || i == 0 ? columnProperties : fieldProperties;
  if (KeldoRTChunk::AppendTable(item->defaultChunk, 1, static_cast<std::uint16_t>(columnCount), 0, properties,
                                columns, 1) != 0 ||
      KeldoRTItem::Commit(item) != 0)
    return;
  TableChunk table(item);
  if (table.get() == nullptr) return;
  char cell[64];
  if (horizontal) {
    KeldoRTChunk::AppendRow(table.get(), 0, 0, columns, 1);
    for (std::size_t n = 1; n <= fields.size(); ++n) {
      std::snprintf(cell, sizeof cell, "Row 1; Column %zu", n);
      const std::string labelCell = cell;
      std::snprintf(cell, sizeof cell, "Row 2; Inside Column %zu", n);
      FillCell(table.get(), fields[n - 1], labelCell, cell, fieldProperties);
    }
    (void)KeldoRTItem::Commit(item);
    return;
  }
  for (std::size_t row = 1; row <= fields.size(); ++row) {
    if (row > 1) KeldoRTChunk::AppendRow(table.get(), 0, 0, columns, 1);
    std::snprintf(cell, sizeof cell, "Row %zu; Column 1", row);
    const std::string labelCell = cell;
    std::snprintf(cell, sizeof cell, "Row %zu; Inside Column 2", row);
    FillCell(table.get(), fields[row - 1], labelCell, cell, fieldProperties);
    if (KeldoRTItem::Commit(item) != 0) return;
  }
}

}  // namespace

char* AppendFieldsWithJSONBackend(KeldoRTItem* item, const char* json, const char* properties,
                                  const char* columnProperties, const char* fieldProperties) {
  if (item == nullptr || json == nullptr || json[0] == '\0') return nullptr;
  char* errorReply = nullptr;
  cJSON* root = ParseJsonOrErrorReply(item->ItemBase::session, json, &errorReply);
  if (root == nullptr) return errorReply;
  const std::unique_ptr<cJSON, decltype(&cJSON_Delete)> tree(root, cJSON_Delete);
  EnsureDefaultChunk(item);
  if (item->defaultChunk == nullptr) return nullptr;
  const Layout layout = cJSON_IsArray(root) && cJSON_GetArraySize(root) > 0 ? TableLayout(properties) : Layout::Text;
  const std::size_t limit = layout == Layout::Horizontal ? kHorizontalMax : kVerticalMax;
  std::vector<FieldDescription> fields;
  for (const cJSON* child = root->child; child != nullptr; child = child->next) {
    if (layout != Layout::Text && fields.size() == limit) break;
    FieldDescription field;
    if (Describe(child, &field)) fields.push_back(std::move(field));
  }
  const char* fieldOptions = fieldProperties != nullptr ? fieldProperties : "";
  if (layout == Layout::Text) AppendAsText(item, fields, fieldOptions);
  else if (!fields.empty())
    AppendAsTable(item, layout, fields, properties != nullptr ? properties : "",
                  columnProperties != nullptr ? columnProperties : "", fieldOptions);
  return nullptr;
}

}  // namespace vorta
