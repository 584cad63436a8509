#include "json/view_from_json.h"

#include <cjson/cJSON.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>

#include "collection/core/design/view_design_write.h"
#include "collection/core/object/view_selection.h"
#include "foundation/base/charsets.h"
#include "foundation/base/options.h"
#include "foundation/base/status.h"
#include "foundation/data/database.h"
#include "foundation/elements/fonts/fontspec.h"
#include "json/field_labels.h"
#include "json/json_paths.h"
#include "platform/formula/formula.h"
#include "platform/core/log.h"
#include "platform/store/core/note.h"
#include "platform/text/ascii_case.h"
#include "platform/text/charset_ids.h"
#include "platform/text/xlate.h"

namespace vorta {

namespace {

constexpr std::uint16_t kShortOption = 63;
constexpr ViewFont kTitleFont{1, 1, 0, 10};   // 0x0A000101
constexpr ViewFont kColumnFont{1, 0, 0, 10};  // 0x0A000001
constexpr std::uint32_t kColumnFontId = 0x0A000001;
constexpr std::size_t kWideView = 5;
constexpr std::size_t kLongTitle = 15;

std::uint32_t FontWord(const ViewFont& f) {
  return static_cast<std::uint32_t>(f.face) | static_cast<std::uint32_t>(f.attributes) << 8 |
         static_cast<std::uint32_t>(f.color) << 16 | static_cast<std::uint32_t>(f.pointSize) << 24;
}

std::string Option(const char* options, const char* name, std::uint16_t maximum) {
  char value[kOptionValueMax + 1] = {};
  if (options == nullptr || GetOptionValue(options, name, value, maximum) == 0) return {};
  return value;
}

// The built-in font with the first of the named options that is given.
ViewFont FontOf(ViewFont font, const char* options, const char* first) {
  std::string spec = Option(options, first, kShortOption);
  if (spec.empty()) spec = Option(options, "Font=", kShortOption);
  if (spec.empty()) return font;
  FontSpecPair specs{};
  FontSpecMaskPair masks{};
  if (ParseFontSpec(spec.c_str(), nullptr, nullptr, specs, masks) != 0) return font;
  FontId id{font.face, font.attributes, font.color, font.pointSize};
  ApplyFontSpec(id, nullptr, nullptr, specs[0], masks[0]);
  return ViewFont{id.face, id.attributes, id.color, id.pointSize};
}

const cJSON* Record(const cJSON* root, const char* options) {
  const cJSON* node = FollowChildOf(root, options, false);
  return cJSON_IsArray(node) && cJSON_IsObject(node->child) ? node->child : node;
}

bool IsColumn(const cJSON* m) {
  return m->string != nullptr && m->string[0] != '@' && !cJSON_IsObject(m) && !cJSON_IsNull(m);
}


std::string ViewFromUtf8(KeldoSession* session, const char* text, std::uint16_t room) {
  std::string out(room, '\0');
  out.resize(ConvertFromCharset(session, text, kWholeText, out.data(), room, kCharsetUtf8));
  return out;
}

// SELECT Form = "name", the name's quotes and backslashes escaped.
std::string Selection(const std::string& form) {
  if (form.empty()) return {};
  std::string text = "SELECT Form = \"";
  for (char c : form) {
    if (c == '"' || c == '\\') text.push_back('\\');
    text.push_back(c);
  }
  return text + "\"";
}

std::uint16_t Width(std::size_t characters, std::size_t columns) {
  if (characters <= 8) return 64;
  std::size_t w = 8 * characters;
  if (columns > kWideView && w > 112) w = 112;
  return static_cast<std::uint16_t>(w > 0xFFFF ? 0xFFFF : w);
}

struct Settings {
  std::string key;
  bool categorised = false;
  ViewFont columnFont;
};

ViewDesignColumn Column(KeldoSession* session, const cJSON* m, std::size_t number, std::size_t columns,
                        Settings& s) {
  ViewDesignColumn c;
  // The title and the formula are texts of the platform's set; the column's
  // item name is kept as the store keeps item names, as the script wrote it.
  const std::string name = ViewFromUtf8(session, m->string, kShortOption + 1);
  // A name compiled as a column formula must be an item name of the
  // formula language, in any script, so that JSON data never becomes view
  // code.
  const bool itemNamed = FormulaIsName(name);
  if (itemNamed) c.itemName = FromPlatform(name);
  const std::string itemName = itemNamed ? c.itemName : "Item" + std::to_string(number);
  c.formula = itemNamed ? name : itemName;
  c.title = MakeFieldLabel(name);
  if (s.key.empty()) s.key = itemName;
  ViewColumnFormat& f = c.format;
  f.font = s.columnFont;
  f.formulaSize = 0;  // the formula is merged into the selection, not stored
  f.spare = 0x3004;
  f.dataType = cJSON_IsNumber(m) ? 0 : 2;
  if (cJSON_IsBool(m)) f.flags2 = 0x0082;
  if (cJSON_IsNumber(m)) {
    f.numberFormat[0] = 2;
    f.numberFormat[2] = 1;
  }
  std::size_t characters = c.title.size();
  if (cJSON_IsString(m)) characters = std::max(characters, std::strlen(m->valuestring));
  f.displayWidth = Width(characters, columns);
  if (AsciiEqualNoCase(itemName, s.key)) {
    f.flags1 |= view_column1::kSorted;
    if (s.categorised) {
      f.flags1 |= view_column1::kCategorized;
      c.title.clear();
      f.displayWidth = 4;
    }
  }
  return c;
}

}  // namespace

Status JsonToView(KeldoSession* session, DbHandle db, const char* viewName, const cJSON* root, const char* options) {
  if (session == nullptr || db == 0 || viewName == nullptr || viewName[0] == '\0' || root == nullptr)
    return lib::kInvalid;
  NoteId existing = 0;
  if (OpenViewByName(session, db, viewName, nullptr, &existing, 1, 0, nullptr) == 0) {
    LogMessage(0, "View '%s' already exists. To overwrite, delete existing view first.", viewName);
    return 0;
  }
  const cJSON* record = Record(root, options);
  std::size_t columns = 0;
  if (cJSON_IsObject(record))
    for (const cJSON* m = record->child; m != nullptr; m = m->next) columns += IsColumn(m) ? 1 : 0;
  if (columns == 0) return lib::kMissing;

  Settings s;
  // The options come as the script wrote them: the key is compared with
  // item names, which are kept so too; the form name with stored values,
  // which are in the platform's set.
  s.key = Option(options, "Key=", kShortOption);
  s.categorised = std::atoi(Option(options, "Cats=", kShortOption).c_str()) > 0;
  s.columnFont = FontOf(kColumnFont, options, "ColumnFont=");
  ViewDesign design;
  // Kept in the platform's set, as every design title is.
  design.title = ToPlatform(viewName);
  design.selection = Selection(ViewFromUtf8(session, Option(options, "Form=", kOptionValueMax).c_str(), kOptionValueMax + 1));
  design.table.tableFlags = 0x001A;
  design.table2.word0 = 40;
  design.table2.background = 1;
  design.table2.titleFont = FontWord(FontOf(kTitleFont, options, "TitleFont="));
  design.table2.dword16 = kColumnFontId;
  bool longTitle = false;
  for (const cJSON* m = record->child; m != nullptr; m = m->next) {
    if (!IsColumn(m)) continue;
    design.columns.push_back(Column(session, m, design.columns.size() + 1, columns, s));
    longTitle = longTitle || design.columns.back().title.size() >= kLongTitle;
  }
  if (columns > kWideView && longTitle) design.table2.wideTitles = 2;

  NoteHandle note = 0;
  if (const Status made = NoteCreate(db, &note); made != 0) return made;
  // A failed step leaves the note unsaved; closing it discards it.
  const Status written = WriteViewDesign(note, design);
  NoteClose(note);
  if (written != 0) return written;
  (void)RefreshViewIndex(db);
  return 0;
}

}  // namespace vorta
