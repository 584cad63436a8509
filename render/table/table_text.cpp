/*
 * Holds what the table writers share: the run's table state by nesting level, and the handling of
 * author attributes and style text. Style pieces gather in the call, each ended so that the next
 * can follow directly, until WriteStyleAttribute writes them as one attribute and empties the
 * buffer.
 */
#include <algorithm>
#include <vector>

#include "foundation/base/options.h"
#include "render/base/records.h"
#include "render/base/output_text.h"
#include "render/styles/html_attributes.h"
#include "render/table/table_call.h"

namespace vorta {

TableRunState* RunTables(RenderContext* c) {
  RenderWork* w = RunWork(c);
  if (w == nullptr) return nullptr;
  if (!w->tables) {
    w->tables = std::make_shared<TableRunState>();
    // Levels are never moved, so references to them stay good.
    w->tables->levels.reserve(kMaxTableNesting + 2u);
  }
  return w->tables.get();
}

TableLevel& TableAt(TableRunState* t, std::uint16_t level) {
  // The index stops at 41, so the vector never outgrows the 42 entries reserved in RunTables and
  // does not reallocate. Levels beyond that share the last entry.
  const std::size_t index = std::min<std::size_t>(level, kMaxTableNesting + 1u);
  if (t->levels.size() <= index) t->levels.resize(index + 1);
  return t->levels[index];
}

// Sets idWritten when the record has an id but never clears it. The style comes back in a buffer
// and joins the gathered style instead of being written here; the caller's other text is passed as
// a copy and stays unchanged.
void WriteAttributeRecord(TableCall* call, const RecordNode* record, std::string* other, bool* idWritten) {
  if (record == nullptr) return;
  if (!ReadHtmlAttributes(record).id.empty()) *idWritten = true;
  std::vector<char> style(4096, '\0');
  std::vector<char> rest;
  if (other != nullptr) {
    rest.assign(other->begin(), other->end());
    rest.push_back('\0');
  }
  WriteHtmlAttributes(record, call->c, other != nullptr ? rest.data() : nullptr, style.data(), style.size());
  if (style[0] != '\0') {
    AppendAuthorStyle(call, style.data());
    call->authorStyle = true;
  }
}

// Escapes both kinds of quotes, so the result fits either quoting. Ampersands are escaped too, so
// an entity already in the text shows up literally.
std::string AttributeValue(std::string_view text) {
  std::string out;
  for (char ch : text) {
    switch (ch) {
      case '\'': out += "&#39;"; break;
      case '"': out += "&quot;"; break;
      case '<': out += "&lt;"; break;
      case '&': out += "&amp;"; break;
      case '\0': break;
      default: out += ch;
    }
  }
  return out;
}

bool TrimOther(std::string* text) {
  while (!text->empty() && (text->back() == ' ' || text->back() == '\t' || text->back() == '\0')) text->pop_back();
  return !text->empty();
}

bool HasOptionKey(const std::string& text, const char* key) {
  if (text.empty()) return false;
  std::vector<char> value(text.size() + 2);
  // The value cannot be longer than the text it comes from, so this buffer is large enough; the
  // cap keeps the size within 16 bits.
  return GetOptionValue(text.c_str(), key, value.data(), static_cast<std::uint16_t>(std::min<std::size_t>(value.size() - 1, 65000))) != 0;
}

// If the key is not found, both strings stay as they were. The value is copied out before the
// option is removed, and the removal works on a terminated copy.
bool TakeOption(std::string* text, const char* key, std::string* value) {
  if (text->empty()) return false;
  std::vector<char> out(text->size() + 2);
  if (GetOptionValue(text->c_str(), key, out.data(), static_cast<std::uint16_t>(std::min<std::size_t>(out.size() - 1, 65000))) == 0)
    return false;
  *value = out.data();
  std::vector<char> rest(text->begin(), text->end());
  rest.push_back('\0');
  RemoveOption(rest.data(), key);
  *text = rest.data();
  return true;
}

void AppendAuthorStyle(TableCall* call, std::string_view style) {
  std::string& s = call->style;
  s.append(style.data(), style.size());
  while (!s.empty() && s.back() == ' ') s.pop_back();
  // The closing semicolon lets the next property be appended directly: "color:red " becomes
  // "color:red;".
  if (!s.empty() && s.back() != ';') s += ';';
}

void WriteStyleAttribute(TableCall* call) {
  if (call->style.empty()) return;
  // Single quotes are used unless the style contains one; then double quotes enclose it and inner
  // double quotes are escaped.
  const char quote = call->style.find('\'') != std::string::npos ? '"' : '\'';
  std::string text = call->style;
  if (quote == '"') {
    std::string safe;
    for (char ch : text) safe += ch == '"' ? std::string("&quot;") : std::string(1, ch);
    text = safe;
  }
  EmitFormat(call->c, " style=%c%s%c", quote, text.c_str(), quote);
  call->style.clear();
}

}  // namespace vorta
