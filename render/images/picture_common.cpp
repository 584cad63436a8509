/*
 * Supplies the parts that picture writers build a src, a file name or an id from. The lookups
 * start at the run state in the render context: the current note or the rendered item gives the
 * ids and the item name, and the item's record chain gives a record's place. PrepareDatabasePath
 * has to fill the group before ImageUrlPrefix reads it, since the relative path is the fallback
 * URL directory. The text helpers escape document text for attributes, ids and links.
 */
#include "platform/text/ascii_case.h"
#include "render/images/picture_group.h"

#include <cctype>
#include <cstdio>
#include <cstring>

#include "files/codecs/url_text.h"
#include "files/disk/disk_dirs.h"
#include "platform/core/settings.h"
#include "platform/store/core/db.h"
#include "platform/store/core/note.h"
#include "render/base/records.h"
#include "render/base/output_text.h"
#include "render/base/render_work.h"
#include "richtext/records/chain/core/item_state.h"
#include "richtext/records/chain/core/record_chain.h"
#include "richtext/records/chain/core/record_convert.h"
#include "richtext/records/chain/core/signatures.h"
#include "richtext/records/para/image_segments.h"

namespace vorta {

namespace {

constexpr ImageTypeNames kGif{"gif", "gif", "GIF", 1};
constexpr ImageTypeNames kPng{"png", "png", "PNG", 3};
constexpr ImageTypeNames kJpeg{"jpeg", "jpg", "JPEG", 2};
constexpr std::size_t kNameComponentLimit = 128;

Unid RenderedUnid(const RenderContext* c) {
  OriginatorId oid;
  // The current note wins over the rendered item's note; with neither, no header is read and the
  // id keeps its initial value.
  NoteHandle note = c->run.currentNote;
  if (note == 0 && c->run.renderItem != nullptr) note = c->run.renderItem->noteHandle;
  if (note != 0) NoteGetHeader(note, NoteMember::Originator, &oid);
  return oid.unid;
}

std::string Hex(std::initializer_list<std::uint32_t> words) {
  std::string out;
  char text[9];
  for (std::uint32_t w : words) {
    std::snprintf(text, sizeof text, "%08X", w);
    out += text;
  }
  return out;
}

}  // namespace

// Type 1 is GIF and 3 is PNG; every other value, 2 included, falls to JPEG. The result refers to a
// constant, so its strings outlive the call.
const ImageTypeNames& TypeNames(std::uint16_t type) { return type == 1 ? kGif : type == 3 ? kPng : kJpeg; }

void PrepareDatabasePath(RenderContext* c, PictureGroup* g) {
  g->relativePath.clear();
  const ItemBase* item = c->run.renderItem;
  char path[1024] = {};
  if (item != nullptr && item->dbHandle != 0) DbFullPath(item->dbHandle, path, sizeof path);
  std::string_view rel(path);
  const std::string data = DataDirectory();
  // The size test comes first so that a character after the prefix exists, and that character must
  // be a separator: with data directory "C:\data", "C:\data\mail\a.db" becomes "mail\a.db", while
  // "C:\database\a.db" stays whole.
  if (!data.empty() && rel.size() > data.size() && AsciiStartsWithNoCase(rel, data) &&
      (rel[data.size()] == '\\' || rel[data.size()] == '/'))
    rel.remove_prefix(data.size() + 1);
  g->relativePath.assign(rel);
  for (char& ch : g->relativePath)
    if (ch == '\\') ch = '/';
  // Whatever stands before "!!" is cut together with it: "srv!!mail/a.db" leaves "mail/a.db".
  if (const std::size_t bang = g->relativePath.find("!!"); bang != std::string::npos)
    g->relativePath.erase(0, bang + 2);
  g->serverBase = c->inPlaceImageUrlDirectory != nullptr ? std::string(c->inPlaceImageUrlDirectory)
                                                          : "/" + g->relativePath;
}

std::string UniversalIdText(const RenderContext* c) {
  const Unid u = RenderedUnid(c);
  return Hex({u.w[1], u.w[0], u.w[3], u.w[2]});
}

std::string NotePartText(const RenderContext* c) {
  const Unid u = RenderedUnid(c);
  return Hex({u.w[3], u.w[2]});
}

const char* RenderItemName(const RenderContext* c) {
  const ItemBase* item = c->run.renderItem;
  return item != nullptr && item->fieldName != nullptr ? item->fieldName : "";
}

ReplicaId RenderReplicaId(const RenderContext* c) {
  ReplicaId id;
  if (c->run.renderItem != nullptr && c->run.renderItem->dbHandle != 0) DbReplicaId(c->run.renderItem->dbHandle, &id);
  return id;
}

StoredPlace PlaceOf(const RenderContext* c, const RecordNode* r) {
  StoredPlace place;
  if (r == nullptr) return place;
  if ((r->signature == SigPicture || r->signature == SigGraphic) && r->extra != nullptr) {
    const auto* at = static_cast<const PositionExtra*>(r->extra);
    return {at->segmentIndex, at->offset, true};
  }
  const ItemBase* item = c->run.renderItem;
  const StorageSegment* segment = nullptr;
  if (item != nullptr && item->state != nullptr && item->state->records != nullptr) {
    // The search compares record numbers, so the chain is numbered first. The first segment whose
    // last number reaches the record's holds it: with last numbers 10 and 25, record 12 is in the
    // second. Past the last segment the index falls back to 0.
    NumberRecords(item->state->records);
    for (segment = item->state->records->firstSegment; segment != nullptr; segment = segment->next)
      if (segment->lastRecordNumber >= r->recordNumber) break;
  }
  place.segment = segment != nullptr ? segment->segmentIndex : 0;
  place.offset = CanonicalRunLength(item, segment, r);
  return place;
}

std::string GeneratedMapName(const RenderContext* c, const RecordNode* map) {
  const ReplicaId id = RenderReplicaId(c);
  // Record 7 of item "Body" gives "m", sixteen hex digits, then "-Body-7"; a null map counts as
  // record 0.
  return "m" + Hex({id.w[1], id.w[0]}) + "-" + RenderItemName(c) + "-" +
         std::to_string(map != nullptr ? map->recordNumber : 0);
}

std::string SafeNameComponent(std::string_view name) {
  std::string out;
  for (std::size_t i = 0; i < name.size() && out.size() < kNameComponentLimit; ++i) {
    const auto ch = static_cast<unsigned char>(name[i]);
    // A run of dots collapses into one "_": "a..b" and "a...b" both become "a_b". A single dot is
    // kept, so extensions survive.
    if (ch == '.' && i + 1 < name.size() && name[i + 1] == '.') {
      out += '_';
      while (i + 1 < name.size() && name[i + 1] == '.') ++i;
    } else if (ch == '\\' || ch == '/' || ch == ':' || ch < 0x20 || ch == 0x7F) {
      out += '_';
    } else {
      out += static_cast<char>(ch);
    }
  }
  // An empty name or a lone "." would address the directory itself, so the result has at least one
  // usable character.
  if (out.empty() || out == ".") out = "_";
  return out;
}

UrlPrefix ImageUrlPrefix(const RenderContext* c, const PictureGroup& g) {
  const char* dir = c->imageUrlDirectory != nullptr ? c->imageUrlDirectory : g.relativePath.c_str();
  const bool drive = dir[0] != '\0' && dir[1] == ':';
  return {drive ? "file://" : "", dir, dir[0] != '\0' ? "/" : ""};
}

std::string ImageDirectoryText(const RenderContext* c) {
  if (c->imageDirectory != nullptr && c->imageDirectory[0] != '\0') return c->imageDirectory;
  if (c->basePath[0] != '\0') {
    std::string base = c->basePath;
    while (!base.empty() && (base.back() == '/' || base.back() == '\\')) base.pop_back();
    return base;
  }
  char temp[512];
  DefaultTempDirectory(temp, sizeof temp);
  std::string t = temp;
  while (!t.empty() && t.back() == '/') t.pop_back();
  return t;
}

bool ReadyImageDirectory(RenderContext* c) {
  RenderWork* w = RunWork(c);
  // Only success is remembered, and only with work state; after a failure the next picture tries
  // again.
  if (w != nullptr && w->imageDirectoryReady != 0) return true;
  if (CreateDirectoryPath(ImageDirectoryText(c).c_str()) == 0) return false;
  if (w != nullptr) w->imageDirectoryReady = 1;
  return true;
}

void FlushBefore(RenderContext* c, std::uint32_t coming) {
  if (FlushDue(c, coming)) RunOutputProtocol(c, 0);
}

bool ImageBytesPresent(const RecordNode* header) {
  const std::uint64_t claimed = ImageDataSize(header);
  std::uint64_t held = 0;
  for (const RecordNode* s = FirstImageSegment(header); s != nullptr && held < claimed; s = NextImageSegment(s))
    held += ImageSegmentData(s).size();
  return claimed != 0 && held >= claimed;
}

std::string_view RecordText(const RecordNode* r, std::uint32_t at, std::uint32_t length) {
  // This test has to precede the subtraction below, which would otherwise wrap around. A 30-byte
  // record read at 24 for 100 bytes gives 6. The view points into the record and must not outlive
  // it.
  if (r == nullptr || r->data == nullptr || at >= r->length) return {};
  if (length > r->length - at) length = r->length - at;
  return {reinterpret_cast<const char*>(r->data) + at, length};
}

}  // namespace vorta

namespace vorta {
// Takes raw text: text that is already escaped would have its ampersands escaped a second time.
std::string AttributeSafe(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (const char ch : text) {
    switch (ch) {
      case '&': out += "&amp;"; break;
      case '"': out += "&quot;"; break;
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      case '\0': break;
      default: out += ch;
    }
  }
  return out;
}

// HTML takes any id without white space; an XHTML 1.0 id is an XML name,
// so there every ASCII character outside a name becomes "_", and a name
// cannot start with a digit, "-" or ".".
std::string IdSafe(std::string_view text, bool xmlName) {
  // The "_" for an empty text also makes out[0] valid below. As an XML name "3a b" turns into
  // "_3a_b", otherwise into "3a_b".
  std::string out = text.empty() ? std::string("_") : std::string(text);
  for (char& ch : out) {
    const auto u = static_cast<unsigned char>(ch);
    const bool nameChar = u >= 0x80 || std::isalnum(u) != 0 || ch == '-' || ch == '_' || ch == '.' || ch == ':';
    if (std::isspace(u) != 0 || ch == '\0' || (xmlName && !nameChar)) ch = '_';
  }
  if (xmlName && (std::isdigit(static_cast<unsigned char>(out[0])) != 0 || out[0] == '-' || out[0] == '.'))
    out.insert(out.begin(), '_');
  return AttributeSafe(out);
}

std::string HrefText(const RenderContext* c, std::string_view url) {
  std::string text;
  text.reserve(url.size());
  const bool encode = (c->flags2 & rf2::kUrlEncodeNames) != 0;
  for (const char ch : url) {
    if (ch == '\0' || ch == '\r' || ch == '\n') continue;
    text += encode && ch == '\\' ? '/' : ch;
  }
  // URL encoding comes first; after the escaping it would work on the characters of the entities.
  return AttributeSafe(UrlText(text));
}
}  // namespace vorta
