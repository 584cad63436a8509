// The character loop of the data export's values: each character encoded
// for JSON, markup (XML and the view table) or CSV at the write position,
// with the value's quotes, and the hand-over of long output to ActOnText
// while it is written.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string_view>

#include "collection/core/object/coll_events.h"
#include "collection/dataexport/engine/export_fields.h"
#include "collection/dataexport/engine/export_run.h"
#include "collection/dataexport/engine/export_run_checks.h"

namespace vorta {

namespace {

// Writes straight into the output buffer. A file run writes a full buffer
// out mid-value; the caller's buffer keeps what fits.
class ValueOutput {
 public:
  explicit ValueOutput(ExportRun& run)
      : run_(run), events_(run.outputToEvent && run.outputFile == nullptr) {}
  void Put(char c) {
    if (!Room(1)) return;
    *run_.writePosition++ = c;
    *run_.writePosition = '\0';
  }
  void Put(std::string_view text) {
    if (!Room(text.size())) return;
    std::memcpy(run_.writePosition, text.data(), text.size());
    run_.writePosition += text.size();
    *run_.writePosition = '\0';
  }
  // As many of the bytes as Put would write one by one, in pieces.
  void PutRun(std::string_view text) {
    while (!text.empty() && Room(1)) {
      const std::size_t n = std::min<std::size_t>(text.size(), kExportBufferSize - 1 - PendingOutput(run_));
      std::memcpy(run_.writePosition, text.data(), n);
      run_.writePosition += n;
      *run_.writePosition = '\0';
      text.remove_prefix(n);
    }
  }
  // Before every character: a piece for ActOnText when one is due.
  void Check() {
    if (events_) HandOverToEvent(run_);
  }
  // Pieces for ActOnText are cut between characters.
  bool handsOverPieces() const { return events_; }

 private:
  bool Room(std::size_t n) {
    if (run_.outputBuffer == nullptr) return false;
    if (PendingOutput(run_) + n < kExportBufferSize) return true;
    if (run_.outputFile != nullptr) {
      WritePendingOutput(run_);
      ClearOutput(run_);
    }
    return PendingOutput(run_) + n < kExportBufferSize;
  }
  ExportRun& run_;
  bool events_;
};

bool IsTextType(std::uint16_t type) { return type == item_type::kText || type == item_type::kTextList; }

// A list's entries are joined by "];[": they part only inside the list's
// brackets; elsewhere the three characters are the value's own.
void JsonCharacter(ValueOutput& out, std::string_view text, std::size_t& i, bool textType, bool inList) {
  const unsigned char c = static_cast<unsigned char>(text[i]);
  switch (c) {
    case '"':
    case '/':
    case '\\':
      out.Put('\\');
      out.Put(static_cast<char>(c));
      return;
    case ']':
      if (inList && text.substr(i, 3) == "];[") {
        out.Put("\",\"");
        i += 2;
      } else {
        out.Put(']');
      }
      return;
    case '&':
      out.Put(textType ? "&" : "&amp;");
      return;
    case 0:
    case '\t':
      out.Put(' ');
      return;
    case '\n':
      out.Put("<br />");
      return;
    case '\r':
    case 12:
      return;
    default:
      break;
  }
  if (c >= 1 && c <= 8) return;
  if (c < 0x20) {
    // JSON has no raw control characters.
    char escaped[8];
    std::snprintf(escaped, sizeof escaped, "\\u%04X", c);
    out.Put(escaped);
    return;
  }
  out.Put(static_cast<char>(c));
}

// One character of a markup value: its escape, or empty when it stands as
// it is. A reader takes a raw CR (and CR LF) for LF: the reference keeps
// it. Markup takes no control characters; they read as blanks.
std::string_view MarkupEscape(unsigned char c, bool viewTable) {
  switch (c) {
    case '"': return "&quot;";
    case '\'': return "&apos;";
    case '&': return "&amp;";
    case '<': return "&lt;";
    case '>': return "&gt;";
    case 0: return viewTable ? "<br />" : "\n";
    case '\n': return {};
    case '\r': return viewTable ? std::string_view() : "&#13;";
    default: return c < 0x20 ? " " : std::string_view();
  }
}

void MarkupCharacter(ValueOutput& out, unsigned char c, bool viewTable) {
  const std::string_view escape = MarkupEscape(c, viewTable);
  if (escape.empty()) out.Put(static_cast<char>(c));
  else out.Put(escape);
}

// The bytes each format writes as they are.
bool PlainInJson(unsigned char c) { return c >= 0x20 && c != '"' && c != '/' && c != '\\' && c != ']' && c != '&'; }
bool PlainInMarkup(unsigned char c) { return c >= 0x20 && c != '"' && c != '\'' && c != '&' && c != '<' && c != '>'; }
bool PlainInCsv(unsigned char c) { return c != '"' && c != 0; }

void CsvCharacter(ValueOutput& out, unsigned char c) {
  if (c == '"') out.Put("\"\"");
  else if (c == 0) out.Put("\\r");
  else out.Put(static_cast<char>(c));
}

}  // namespace

void HandOverToEvent(ExportRun& run) {
  if (run.outputFile != nullptr || !run.outputToEvent || run.outputBuffer == nullptr) return;
  const std::uint32_t n = PendingOutput(run);
  const bool due = run.eventThreshold == 0 ? n > kExportEventPiece : n >= run.eventThreshold;
  if (!due) return;
  char* text = run.outputBuffer;
  std::uint32_t cut = n;
  for (std::uint32_t i = n; i > 0; --i) {
    if (text[i - 1] == ' ' || text[i - 1] == ':') {
      cut = i;
      break;
    }
  }
  RaiseCollectionActOnText(run.collection, text, cut);
  const std::uint32_t rest = n - cut;
  std::memmove(text, text + cut, rest);
  std::memset(text + rest, 0, n - rest);
  run.writePosition = text + rest;
}

void WriteEscapedValue(ExportRun& run, std::string_view text) {
  const ExportItemDef& def = *run.fields.definition;
  const std::uint32_t flags = def.flags;
  using namespace export_flag;
  const bool viewTable = (run.mode & export_mode::kViewTable) != 0;
  const bool json = (run.mode & export_mode::kJson) != 0;
  const bool markup = viewTable || (run.mode & export_mode::kXml) != 0;
  const bool bare = (flags & (kLiteral | kBoolean | kNumber)) != 0;
  const std::uint16_t type = run.fields.valueType;
  ValueOutput out(run);
  // The renderer opens no cell or string of its own, so a rich-text
  // value is quoted here like every other (an empty one has no closing
  // quote, so it gets no opening one).
  const bool emptyRich = IsRichItemType(type) && text.empty();
  if (!viewTable && !bare && !(emptyRich && (flags & (kMime | kHtml)) != 0)) out.Put('"');
  if ((flags & kLiteral) != 0) {
    out.Check();
    out.Put(text);
  } else {
    const bool textType = IsTextType(type);
    bool (*plain)(unsigned char) = json ? PlainInJson : markup ? PlainInMarkup : PlainInCsv;
    for (std::size_t i = 0; i < text.size(); ++i) {
      out.Check();
      if (!out.handsOverPieces() && plain(static_cast<unsigned char>(text[i]))) {
        std::size_t end = i + 1;
        while (end < text.size() && plain(static_cast<unsigned char>(text[end]))) ++end;
        out.PutRun(text.substr(i, end - i));
        i = end - 1;
        continue;
      }
      if (json) JsonCharacter(out, text, i, textType, run.fields.listBracketOpen);
      else if (markup) MarkupCharacter(out, static_cast<unsigned char>(text[i]), viewTable);
      else CsvCharacter(out, static_cast<unsigned char>(text[i]));
    }
  }
  if (!viewTable && !bare && !emptyRich) out.Put('"');
}

void WriteRawValue(ExportRun& run, std::string_view text) {
  ValueOutput out(run);
  if (!(run.outputToEvent && run.outputFile == nullptr)) {
    // A file run writes what does not fit the buffer in pieces.
    while (text.size() > kExportEventPiece) {
      out.Put(text.substr(0, kExportEventPiece));
      text.remove_prefix(kExportEventPiece);
    }
    out.Put(text);
    return;
  }
  for (char c : text) {
    out.Check();
    out.Put(c);
  }
}

std::string XmlValueText(std::string_view text, bool cdata) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    const unsigned char c = static_cast<unsigned char>(text[i]);
    if (!cdata) {
      const std::string_view escape = MarkupEscape(c, false);
      if (escape.empty()) out += static_cast<char>(c);
      else out += escape;
    } else if (c == ']' && text.substr(i, 3) == "]]>") {
      // A CDATA section cannot hold its own end; it is closed and reopened.
      out += "]]]]><![CDATA[>";
      i += 2;
    } else if (c == 0) {
      out += '\n';
    } else if (c == '\r') {
      out += "]]>&#13;<![CDATA[";
    } else {
      out += c < 0x20 && c != '\n' && c != '\t' ? ' ' : static_cast<char>(c);
    }
  }
  return out;
}

void WriteXmlValueText(ExportRun& run, std::string_view text, bool cdata) {
  ValueOutput out(run);
  out.PutRun(XmlValueText(text, cdata));
}

}  // namespace vorta
