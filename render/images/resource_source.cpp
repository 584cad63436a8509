#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>

#include "files/codecs/url_text.h"
#include "files/disk/disk_dirs.h"
#include "foundation/base/logging.h"
#include "foundation/base/memory.h"
#include "foundation/base/session.h"
#include "foundation/base/status.h"
#include "platform/text/ascii_case.h"
#include "platform/text/xlate.h"
#include "render/images/picture_group.h"
#include "render/images/resource_reference.h"
#include "render/base/context_checks.h"
#include "render/base/formula_text.h"
#include "render/base/records.h"
#include "render/base/output_text.h"
#include "render/base/render_work.h"
#include "render/text/text_convert.h"
#include "richtext/item/services/image_resource_io.h"
#include "richtext/records/chain/core/item_state.h"

namespace vorta {

namespace {

bool ToDisk(const RenderContext* c) { return (c->flags7 & rf7::kImageResourceToDisk) != 0; }
bool UseRef(const RenderContext* c) { return (c->flags6 & rf6::kImageResourceRef) != 0; }
const char* Suffix(const RenderContext* c) { return c->openCommands[3] != nullptr ? c->openCommands[3] : kOpenImageResource; }

const char* MailAlt(const ReplicaId& id) {
  switch (id.w[0]) {
    case 0xE00: return " alt=\"%s from user mail file\"";
    case 0xE01: return " alt=\"%s from address book\"";
    case 0xE02: return " alt=\"%s from headlines\"";
    case 0xE03: return " alt=\"%s from bookmark db\"";
    default: return nullptr;
  }
}

// Saves the resource under the image directory; its file name is one
// component made from the resource name's characters (the name is in the
// platform's set). The text written for the src: the file's name
// percent-encoded.
std::string SaveToDisk(RenderContext* c, PictureGroup* g, const ResourceReference& ref, const std::string& name) {
  std::string file = SafeNameComponent(FromPlatform(name));
  if (file.find('.') == std::string::npos) file += ".gif";
  if (!ReadyImageDirectory(c)) {
    g->status = lib::kBadTarget;
  } else {
    const std::string path = ImageDirectoryText(c) + "\\" + file;
    const bool debug = GetDebugLevel(c->run.session) != 0;
    if (debug) LogMessage(0, "DBG: Saving '%s' to '%s'.", name.c_str(), path.c_str());
    const ItemBase* item = c->run.renderItem;
    const char* server = item != nullptr && item->server != nullptr ? item->server : "";
    const std::string database = ResourceDatabaseName(c->run.session, ref);
    Status s = database.empty() ? lib::kInvalid
                                : SaveImageResourceToFile(c->run.session, server, database.c_str(), name.c_str(), path.c_str());
    if (s != 0 && debug) LogMessage(0, "DBG: Trouble saving '%s' to '%s'.", name.c_str(), path.c_str());
    if (s != 0 && item != nullptr && item->filePath != nullptr)
      s = SaveImageResourceToFile(c->run.session, server, item->filePath, name.c_str(), path.c_str());
    if (s != 0) g->status = s;
  }
  const char* urlDir = c->imageUrlDirectory != nullptr ? c->imageUrlDirectory : "";
  const std::string safe = AttributeSafe(UrlSegmentText(ToPlatform(file)));
  if (urlDir[0] == '\0') return safe + "\"";
  const bool drive = urlDir[1] == ':';
  return std::string(drive ? "file://" : "") + AttributeSafe(urlDir) + "/" + safe + "\"";
}

// A computed name's resource as a data: URI in place of the src begun at
// `quoteAt`; false when it is too large or cannot be read.
bool WriteResourceData(RenderContext* c, const PictureGroup& g, const std::string& name, std::uint32_t quoteAt) {
  const ItemBase* item = c->run.renderItem;
  if (c->dataImageLimit == 0 || item == nullptr) return false;
  const std::uint32_t length = ImageResourceBase64Length(c->run.session, item->dbHandle, name.c_str(), 0, 0);
  if (length == 0 || length > c->dataImageLimit) return false;
  // The prefix written for the server path gives way to the data: URI,
  // while it is still pending.
  if (PendingLength(c) <= quoteAt || c->run.outputBuffer[quoteAt] != '"') return false;
  std::uint32_t size = 0;
  char* text = ImageResourceToBase64(c->run.session, item->dbHandle, name.c_str(), nullptr, &size, nullptr, "", 0, 0);
  if (text == nullptr) return false;
  c->run.outputPosition = c->run.outputBuffer + quoteAt;
  *c->run.outputPosition = '\0';
  FlushBefore(c, size);
  const std::size_t dot = name.rfind('.');
  const std::string_view ext = dot == std::string::npos ? std::string_view() : std::string_view(name).substr(dot);
  const char* media = ext.empty() || AsciiStartsWithNoCase(ext, ".gif") ? "gif"
                      : ext.size() > 1 && AsciiLower(ext[1]) == 'j' ? "jpeg"
                                                                     : "png";
  EmitFormat(c, "\"data:image/%s;base64,", media);
  Emit(c, std::string_view(text, size));
  Emit(c, "\"");
  KeldoFree(c->run.session, __LINE__, __FILE_NAME__, text);
  if (g.altText == nullptr && IsWaiRun(c)) Emit(c, " alt=\"Inline data image\"");
  return true;
}

}  // namespace

void WriteResourceSource(RenderContext* c, PictureGroup* g, const RecordNode* record) {
  const ResourceReference ref = ReadResourceReference(record);
  const bool plim = (c->flags5 & rf5::kPlimLinksPreset) != 0;
  std::uint32_t quoteAt = 0;
  if (!IsMimeRun(c)) {
    if (plim || (IsMireldaRun(c) && !UseRef(c)))
      EmitFormat(c, " src=\"/__%08X%08X.rzd/", ref.replica.w[1], ref.replica.w[0]);
    else if (!IsEpubRun(c) && !ToDisk(c))
      EmitFormat(c, " src=\"/%s/", AttributeSafe(g->relativePath).c_str());
    else
      Emit(c, " src=\"");
    g->srcBegun = true;
    quoteAt = static_cast<std::uint32_t>(std::string_view(c->run.outputBuffer, PendingLength(c)).rfind('"'));
  }
  std::string name(ref.name);
  if ((ref.flags & kReferenceNameIsFormula) != 0) {
    char value[512] = {};
    const Status s = FormulaValueText(c, name.c_str(), static_cast<std::uint16_t>(name.size()), value, sizeof value);
    if (s != 0) g->status = s;
    else name = value;
  } else if (const std::size_t bar = name.find('|'); bar != std::string::npos) {
    name.erase(bar);
  }
  bool complete = false;
  if ((ref.flags & kReferenceNameIsFormula) != 0 && !IsMimeRun(c) && !IsEpubRun(c) && !ToDisk(c)) {
    complete = WriteResourceData(c, *g, name, quoteAt);
    if (!complete) {
      EmitFormat(c, "%s%s\"", AttributeSafe(name).c_str(), Suffix(c));
      complete = true;
    }
  }
  if (!complete) {
    if (!g->srcBegun) Emit(c, " src=\"");
    g->srcBegun = true;
    // The name is in the platform's set: a src holds its characters
    // percent-encoded, as the files' names are written.
    const std::string safe = AttributeSafe(UrlSegmentText(name));
    if (IsEpubRun(c)) {
      const std::string place = PackageResourcePlace(c);
      EmitFormat(c, "%s%s\"", place.c_str(), safe.c_str());
      if (g->altText == nullptr) {
        Emit(c, " alt=\"Image resource: ");
        WriteTextAsHtmlAt(c, name.data(), static_cast<std::uint16_t>(std::min<std::size_t>(name.size(), 0xFFFF)), 1, 0,
                          0, 0, 0);
        Emit(c, "\"");
      }
    } else if (c->imageHandling == image_handling::kDisk && ToDisk(c)) {
      Emit(c, SaveToDisk(c, g, ref, name));
    } else if (IsMireldaRun(c) && !UseRef(c) && !IsMimeRun(c)) {
      EmitFormat(c, "%s%s\"", safe.c_str(), Suffix(c));
    } else if (!IsMimeRun(c)) {
      const std::string& rel = g->relativePath;
      const std::string_view pending(c->run.outputBuffer, PendingLength(c));
      const bool prefixed = !rel.empty() && pending.size() > rel.size() &&
                            pending.substr(pending.size() - rel.size() - 1, rel.size()) == AttributeSafe(rel);
      if (rel.empty() || (c->dbResourcePath == nullptr && c->inPlaceImageUrlDirectory == nullptr && prefixed))
        EmitFormat(c, "%s%s\"", safe.c_str(), Suffix(c));
      else if (c->dbResourcePath == nullptr && c->inPlaceImageUrlDirectory == nullptr)
        EmitFormat(c, "/%s/%s%s\"", AttributeSafe(rel).c_str(), safe.c_str(), Suffix(c));
      else if (c->dbResourcePath == nullptr)
        EmitFormat(c, "%s/%s%s\"", AttributeSafe(c->inPlaceImageUrlDirectory).c_str(), safe.c_str(), Suffix(c));
      else
        EmitFormat(c, "%s/%s\"", AttributeSafe(c->dbResourcePath).c_str(), safe.c_str());
    } else {
      if ((c->flags4 & rf4::kLogImprovements) != 0)
        if (RenderWork* w = RunWork(c); w != nullptr) ++w->improvementCount;
      std::string cid = name;
      for (char& ch : cid)
        if (ch == '\\' || ch == '/') ch = '_';
      if (const std::size_t bar = cid.find('|'); bar != std::string::npos) cid.erase(bar);
      cid = AttributeSafe(cid);
      EmitFormat(c, "cid:%s\"", cid.c_str());
      if (g->altText == nullptr && IsWaiRun(c)) {
        if (const char* alt = MailAlt(ref.replica)) EmitFormat(c, alt, cid.c_str());
        else if (ref.replica.w[0] == 0 && ref.replica.w[1] == 0) EmitFormat(c, " alt=\"%s\"", cid.c_str());
        else EmitFormat(c, " alt=\"%s from __%08X%08X.rzd\"", cid.c_str(), ref.replica.w[1], ref.replica.w[0]);
      }
    }
  }
  g->srcComplete = true;
}

}  // namespace vorta
