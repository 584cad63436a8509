// Design element creation: the note with its identifying items, then the
// item object connected to its body.
#include "script/session/design_create.h"

#include <cstdio>
#include <cstring>

#include "foundation/elements/colors/colors.h"
#include "foundation/data/database.h"
#include "foundation/data/field_removal.h"
#include "foundation/base/logging.h"
#include "foundation/base/options.h"
#include "foundation/base/session.h"
#include "foundation/base/text.h"
#include "platform/store/core/db.h"
#include "platform/store/lookup/design.h"
#include "platform/store/core/item.h"
#include "platform/store/core/note.h"
#include "platform/text/ascii_case.h"
#include "platform/text/xlate.h"
#include "platform/time/timedate.h"

namespace vorta {
namespace {

constexpr DesignKindInfo kKinds[] = {
    {DesignKind::Form, "Form", "-U-W", "$Body", note_class::kForm},
    {DesignKind::Subform, "Subform", "+U", "$Body", note_class::kForm},
    {DesignKind::Page, "Page", "(+-*W", "$Body", note_class::kForm},
    {DesignKind::SharedField, "Shared Field", "*", "$Body", note_class::kField},
    {DesignKind::ImageResource, "Image Resource", "+i", "$ImageData", note_class::kForm},
    {DesignKind::FileResource, "File Resource", "(+g=-/*", "$FileData", note_class::kForm},
};

const DesignElementConnector* g_connector = nullptr;

const char* Str(const char* text) { return text == nullptr ? "" : text; }
bool Empty(const char* text) { return text == nullptr || *text == '\0'; }
bool HasEquals(const char* text) { return text != nullptr && std::strchr(text, '=') != nullptr; }

bool ExtensionIs(std::string_view name, std::string_view ext) {
  return AsciiEqualNoCase(DesignNameExtension(name), ext);
}

// Option value compared without regard to case; false when absent.
bool OptionIsYes(const char* options, const char* name) {
  char value[kOptionValueMax + 1] = {};
  return GetOption(options, name, value) != 0 && AsciiEqualNoCase(value, "Yes");
}

void PutU16(std::uint8_t* at, std::uint16_t v) {
  at[0] = static_cast<std::uint8_t>(v & 0xFF);
  at[1] = static_cast<std::uint8_t>(v >> 8);
}

// The items of a new element, in their order; the first failing write ends
// the run with its status.
Status WriteElementItems(NoteHandle note, const DesignKindInfo& info, std::string_view name,
                         const char* options) {
  Status s = ItemSetText(note, "$TITLE", name);
  if (s != st::kOk) return s;
  const DesignKind kind = info.kind;
  const bool resource = kind == DesignKind::ImageResource || kind == DesignKind::FileResource;
  if (!resource) {
    std::uint8_t record[kDocumentRecordSize];
    BuildDocumentRecord(options, record);
    s = ItemAppend(note, 0, "$Info", 5, item_type::kComposite, record, sizeof record);
    if (s != st::kOk) return s;
  }
  if ((s = ItemSetText(note, "$DesignerVersion", "8.5.3")) != st::kOk) return s;
  if ((s = ItemSetText(note, "$Flags", DesignFlagsFor(kind, name))) != st::kOk) return s;
  if (!resource) return st::kOk;
  if ((s = ItemSetText(note, "$FlagsExt", "D")) != st::kOk) return s;
  const char* mime = DesignMimeTypeFor(kind, name);
  if (kind == DesignKind::ImageResource) {
    if ((s = ItemSetText(note, "$ImageNames", DesignBaseName(name))) != st::kOk) return s;
    if ((s = ItemSetNumber(note, "$ImagesWide", 1.0)) != st::kOk) return s;
    if ((s = ItemSetNumber(note, "$ImagesHigh", 1.0)) != st::kOk) return s;
    if ((s = ItemSetNumber(note, "$ImagesColorize", 0.0)) != st::kOk) return s;
    if ((s = ItemSetTime(note, "$FileModDT", TimeNow())) != st::kOk) return s;
    if (mime != nullptr) s = ItemSetText(note, "$MimeType", mime);
    return s;
  }
  if ((s = ItemSetText(note, "$FileNames", DesignBaseName(name))) != st::kOk) return s;
  if ((s = ItemSetText(note, "$DesignerVersion", "6")) != st::kOk) return s;
  if (mime != nullptr && (s = ItemSetText(note, "$MimeType", mime)) != st::kOk) return s;
  return ItemSetTime(note, "$FileModDT", TimeNow());
}

// The source path of an image or file resource: SourceFile=, or the whole
// option string in the short form; empty when there is none.
std::string SourcePath(const char* options) {
  if (Empty(options)) return {};
  if (!HasEquals(options)) return options;
  char value[kOptionValueMax + 1] = {};
  if (GetOption(options, "SourceFile=", value) == 0) return {};
  return value;
}

Status LoadImageContent(KeldoSession* session, RSXBase* item, std::string_view name, const char* options) {
  const std::string source = SourcePath(options);
  if (source.empty()) return st::kOk;
  if (g_connector->loadGraphic == nullptr) return lib::kGraphicNotLoaded;
  Status s;
  if (HasEquals(options)) {
    const std::string nameText(name);
    const bool convert = StrFindNoCase(source.c_str(), ".bmp") != nullptr &&
                         StrFindNoCase(nameText.c_str(), ".bmp") == nullptr;
    s = g_connector->loadGraphic(item, source.c_str(), options, convert);
  } else {
    s = g_connector->loadGraphic(item, source.c_str(), nullptr, false);
  }
  if (s == st::kOk) return st::kOk;
  // A graphic that could not be read leaves an empty resource behind; the
  // error names the file that was not read.
  NoteFailure(session, source, "the picture file could not be read");
  return lib::kGraphicNotLoaded;
}

Status LoadFileContent(RSXBase* item, const char* server, const char* path,
                       std::string_view name, const char* options) {
  const std::string source = SourcePath(options);
  if (source.empty()) return st::kOk;  // returned unconnected
  std::string_view ext = DesignNameExtension(name);
  const std::string fileType = ext.empty() ? std::string("txt") : std::string(ext.substr(1));
  const std::string nameText(name);
  const DesignElementConnector& c = *g_connector;
  if (c.connectFileResource == nullptr) return lib::kNotBuilt;
  Status s = c.connectFileResource(item, server, path, nameText.c_str());
  if (s != st::kOk || c.isConnected == nullptr || !c.isConnected(item)) return s;
  if (c.storeFileResourceData == nullptr) return lib::kNotBuilt;
  s = c.storeFileResourceData(item, fileType.c_str(), source.c_str());
  if (s != st::kOk || OptionIsYes(options, "OverrideSave=")) return s;
  if (c.updateItemNote == nullptr) return lib::kNotBuilt;
  return c.updateItemNote(item);
}

}  // namespace

const DesignKindInfo* FindDesignKind(std::string_view text) {
  for (const DesignKindInfo& info : kKinds) {
    if (text == info.text) return &info;
  }
  return nullptr;
}

std::string_view DesignNameExtension(std::string_view name) {
  const std::size_t dot = name.rfind('.');
  return dot == std::string_view::npos ? std::string_view() : name.substr(dot);
}

std::string_view DesignBaseName(std::string_view name) {
  std::size_t sep = name.rfind('/');
  if (sep == std::string_view::npos) sep = name.rfind('\\');
  if (sep == std::string_view::npos || sep + 1 == name.size()) return name;
  return name.substr(sep + 1);
}

void UrlEncodeDesignName(std::string& name) {
  for (char& c : name) {
    if (c == '\\') c = '/';
    else if (c == ' ') c = '+';
    else if (c == ':') c = '_';
  }
}

const char* DesignFlagsFor(DesignKind kind, std::string_view name) {
  switch (kind) {
    case DesignKind::Form: return "";
    case DesignKind::Subform: return "CUA3";
    case DesignKind::Page: return "C34WQ";
    case DesignKind::SharedField: return "";
    case DesignKind::ImageResource: return "34CiQ";
    case DesignKind::FileResource:
      if (ExtensionIs(name, ".css")) return "D34C=Q";
      if (ExtensionIs(name, ".htm") || ExtensionIs(name, ".html")) return "345Cg>Q";
      return "345CgQ";
  }
  return "";
}

const char* DesignMimeTypeFor(DesignKind kind, std::string_view name) {
  if (kind == DesignKind::ImageResource) {
    if (ExtensionIs(name, ".jpg") || ExtensionIs(name, ".jpeg")) return "image/jpeg";
    if (ExtensionIs(name, ".gif")) return "image/gif";
    if (ExtensionIs(name, ".png")) return "image/png";
  } else if (kind == DesignKind::FileResource) {
    if (ExtensionIs(name, ".htm") || ExtensionIs(name, ".html")) return "text/html";
    if (ExtensionIs(name, ".txt")) return "text/plain";
  }
  return nullptr;
}

std::uint32_t DesignOverwriteFlag(const char* options) {
  return OptionIsYes(options, "Overwrite=") ? 1 : 0;
}

void BuildDocumentRecord(const char* options, std::uint8_t out[kDocumentRecordSize]) {
  std::memset(out, 0, kDocumentRecordSize);
  out[0] = 134;
  out[1] = static_cast<std::uint8_t>(kDocumentRecordSize);
  PutU16(out + 2, 1);
  PutU16(out + 4, 0x0080);
  PutU16(out + 12, 1);
  char value[kOptionValueMax + 1] = {};
  if (GetOption(options, "BackgroundColor=", value) == 0 || value[0] == '\0') return;
  std::uint16_t index = 0;
  std::uint32_t rgb = 0;
  std::uint16_t flags = 1;
  if (ParseColor(value, &index, &rgb, &flags) != st::kOk) return;
  PutU16(out + 2, index);
  PutU16(out + 12, index);
  if (rgb == 0) return;
  PutU16(out + 14, flags);
  out[16] = static_cast<std::uint8_t>(rgb & 0xFF);
  out[17] = static_cast<std::uint8_t>((rgb >> 8) & 0xFF);
  out[18] = static_cast<std::uint8_t>((rgb >> 16) & 0xFF);
}

Status CreateDesignElementNote(KeldoSession* session, const char* kindText, const char* server,
                               const char* path, const char* name, const char* pattern,
                               const char* bodyItem, std::uint32_t overwrite, const char* options) {
  const DesignKindInfo* info = FindDesignKind(Str(kindText));
  if (info == nullptr) return lib::kBadTarget;
  const std::string_view nameText = Str(name);
  DbHandle db = 0;
  Status s = OpenDatabaseByName(session, server, path, &db);
  if (s != st::kOk) {
    if (MessageSuppression == 0) {
      char text[1024];
      std::snprintf(text, sizeof text, "VORTA: Database '%s' on server '%s' could not be accessed.",
                    Str(path), Str(server));
      LogMessage(text);
    }
    return s;
  }
  const char* lookupPattern = pattern != nullptr ? pattern : info->pattern;
  const std::uint16_t lookupClass =
      std::strcmp(lookupPattern, "*") == 0 ? note_class::kField : note_class::kForm;
  NoteId existing = 0;
  s = DesignLookup(db, nameText, lookupClass, lookupPattern, &existing);
  if (s != st::kOk && s != st::kNotFound) {
    DbClose(db);
    return s;
  }
  NoteHandle note = 0;
  bool writeItems = true;
  if (s == st::kNotFound) {
    if ((s = NoteCreate(db, &note)) != st::kOk) {
      DbClose(db);
      return s;
    }
  } else if (overwrite == 0) {
    if (MessageSuppression == 0) {
      char text[1024];
      std::snprintf(text, sizeof text, "VORTA: %s '%s' already exists.", info->text,
                    std::string(nameText).c_str());
      LogMessage(text);
    }
    DbClose(db);
    return st::kOk;
  } else {
    if ((s = NoteOpen(db, existing, 0, &note)) != st::kOk) {
      DbClose(db);
      return s;
    }
    if (info->kind == DesignKind::Form || info->kind == DesignKind::Subform) {
      RemoveFields(session, note, "RemoveFields='yes' ", 0);
    } else {
      const char* body = bodyItem != nullptr ? bodyItem : info->bodyItem;
      ItemDelete(note, body, static_cast<std::uint16_t>(std::strlen(body)));
      writeItems = false;
    }
  }
  if (writeItems) {
    s = WriteElementItems(note, *info, nameText, options);
    if (s == st::kOk) s = NoteSetClass(note, info->noteClass);
    if (s != st::kOk) {
      CloseNoteAndDatabase(db, note);
      return s;
    }
  }
  s = NoteUpdate(note, 0);
  CloseNoteAndDatabase(db, note);
  return s;
}

void InstallDesignElementConnector(const DesignElementConnector* connector) {
  g_connector = connector;
}

RSXBase* CreateDesignElement(KeldoSession* session, const char* kindText, const char* server,
                             const char* path, std::string& name, const char* options,
                             Status* statusOut) {
  Status dummy = 0;
  Status& status = statusOut != nullptr ? *statusOut : dummy;
  status = lib::kNotBuilt;
  if (g_connector == nullptr || g_connector->createItem == nullptr) return nullptr;
  const DesignElementConnector& c = *g_connector;
  RSXBase* item = c.createItem(session);
  if (item == nullptr) return nullptr;
  auto fail = [&](Status s) -> RSXBase* {
    status = s;
    if (c.releaseItem != nullptr) c.releaseItem(item);
    return nullptr;
  };
  if (OptionIsYes(options, "URLEncode=")) UrlEncodeDesignName(name);
  const std::uint32_t overwrite = DesignOverwriteFlag(options);
  const DesignKindInfo* info = FindDesignKind(Str(kindText));
  if (info == nullptr) return fail(lib::kBadTarget);
  // The title goes into the store in the platform's set, as a document's
  // Form item does, so that the lookups of either find it.
  const std::string title = ToPlatform(name);
  Status s = CreateDesignElementNote(session, info->text, server, path, title.c_str(), info->pattern,
                                     info->bodyItem, overwrite, options);
  if (s != st::kOk) return fail(s);
  if (info->kind == DesignKind::FileResource) {
    s = LoadFileContent(item, server, path, name, options);
  } else {
    if (c.connectBody == nullptr) return fail(lib::kNotBuilt);
    s = c.connectBody(item, info->kind, server, path, name.c_str());
    if (info->kind == DesignKind::ImageResource && s == st::kOk) {
      s = LoadImageContent(session, item, name, options);
    }
  }
  if (s != st::kOk) return fail(s);
  status = st::kOk;
  return item;
}

}  // namespace vorta
