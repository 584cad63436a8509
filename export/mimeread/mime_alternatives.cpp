#include "export/mimeread/mime_alternatives.h"

#include <cstddef>
#include <string>
#include <string_view>

#include "export/mimeread/mime_part_view.h"
#include "files/codecs/mime_fields.h"
#include "platform/store/content/mime_part.h"
#include "platform/text/ascii_case.h"

namespace vorta {

namespace {

// A multipart open at a part: its boundary, and for an alternative the
// first part of each of its alternatives and whether that one holds HTML.
struct OpenMultipart {
  std::string boundary;
  bool alternative = false;
  std::vector<std::size_t> firsts;
  std::vector<bool> html;
};

struct AlternativesWalk {
  std::vector<OpenMultipart> open;
  std::vector<bool> hidden;
  std::size_t parts = 0;
};

// Every alternative of the multipart but the last one holding HTML is
// hidden, up to the part where the multipart ends.
void Close(AlternativesWalk* walk) {
  const OpenMultipart& m = walk->open.back();
  std::size_t shown = m.firsts.size();
  for (std::size_t i = 0; i < m.html.size(); ++i)
    if (m.html[i]) shown = i;
  if (m.alternative && shown < m.firsts.size()) {
    for (std::size_t i = 0; i < m.firsts.size(); ++i) {
      if (i == shown) continue;
      const std::size_t end = i + 1 < m.firsts.size() ? m.firsts[i + 1] : walk->parts;
      for (std::size_t p = m.firsts[i]; p < end; ++p) walk->hidden[p] = true;
    }
  }
  walk->open.pop_back();
}

// The boundary a boundary text ("--b\r\n", "--b--\r\n") begins, and
// whether it closes its multipart.
std::string_view BoundaryOfLine(std::string_view line, bool* closing) {
  while (!line.empty() && (line.back() == '\r' || line.back() == '\n' || line.back() == ' ' || line.back() == '\t'))
    line.remove_suffix(1);
  if (!line.starts_with("--")) return {};
  line.remove_prefix(2);
  *closing = line.ends_with("--");
  return line;
}

bool VisitAlternativePart(const MimePartVisit& visit, void* context) {
  auto* walk = static_cast<AlternativesWalk*>(context);
  walk->hidden.push_back(false);
  const std::size_t index = walk->parts++;
  MimePartView part;
  if (visit.type != item_type::kMimePart || !ReadMimePartView(visit.value, &part)) return true;
  bool closing = false;
  const std::string_view line = BoundaryOfLine(part.boundary, &closing);
  if (!line.empty()) {
    // The innermost multipart whose boundary the line is; those inside it
    // have ended.
    std::size_t at = walk->open.size();
    while (at > 0) {
      const std::string& b = walk->open[at - 1].boundary;
      if (line == b || (closing && line.size() == b.size() + 2 && line.starts_with(b))) break;
      --at;
    }
    if (at > 0) {
      while (walk->open.size() > at) Close(walk);
      if (closing && line.size() == walk->open.back().boundary.size() + 2) {
        Close(walk);
      } else {
        walk->open.back().firsts.push_back(index);
        walk->open.back().html.push_back(false);
      }
    }
  }
  const std::string_view header = part.hasHeader() ? part.header : std::string_view();
  const std::string type = MediaType(header);
  if (part.fields.partType == kMimePartBody && type == "text/html" && !IsAttachmentPart(part)) {
    for (OpenMultipart& m : walk->open)
      if (!m.html.empty()) m.html.back() = true;
  }
  if (part.fields.partType == kMimePartProlog && type.starts_with("multipart/")) {
    std::string boundary = HeaderParameter(HeaderField(header, "Content-Type"), "boundary");
    if (!boundary.empty()) walk->open.push_back({std::move(boundary), type == "multipart/alternative", {}, {}});
  }
  return true;
}

}  // namespace

std::vector<bool> HiddenAlternativeParts(NoteHandle note, const char* itemName) {
  AlternativesWalk walk;
  WalkMimeParts(note, itemName, &VisitAlternativePart, &walk);
  while (!walk.open.empty()) Close(&walk);
  return walk.hidden;
}

}  // namespace vorta
