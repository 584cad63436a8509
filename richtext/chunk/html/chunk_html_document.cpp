// The chunk document writer: options and per-run values, the preamble,
// the body through the chunk's render operation, the closing pieces and
// the zip page.
#include <array>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <string>

#include "files/attach/named_text_out.h"
#include "files/codecs/escape.h"
#include "files/zip/zipstor.h"
#include "foundation/base/charsets.h"
#include "foundation/base/member_ids.h"
#include "foundation/base/memory.h"
#include "foundation/base/options.h"
#include "foundation/elements/fonts/fontspec.h"
#include "platform/core/log.h"
#include "platform/core/settings.h"
#include "platform/store/core/db.h"
#include "platform/store/core/item.h"
#include "platform/text/ascii_case.h"
#include "richtext/chunk/html/chunk_html.h"
#include "richtext/chunk/html/chunk_html_out.h"
#include "richtext/chunk/object/chunk_events.h"
#include "richtext/chunk/object/chunk_executor.h"
#include "richtext/chunk/runner/chunk_opcodes.h"
#include "richtext/item/object/rtitem.h"
#include "script/classes/class_ids.h"
#include "script/rendering/render_hooks.h"

namespace vorta {

namespace {

// Starting size only: an own buffer is marked growable in SetOutputBuffer, and DocumentOut::put
// asks for a larger one before it gives up.
constexpr std::uint32_t kOwnBufferSize = 65406;
// One operation renders the body for both dialects; RunHtmlBody passes it whatever c->dialect
// holds.
constexpr std::uint16_t kRenderOp = chunk_member::kGenerateXML;
constexpr char kXhtmlNamespace[] = "http://www.w3.org/1999/xhtml";
constexpr char kXhtmlDoctype[] =
    "<!DOCTYPE html PUBLIC \"-//W3C//DTD XHTML 1.0 Transitional//EN\" "
    "\"http://www.w3.org/TR/xhtml1/DTD/xhtml1-transitional.dtd\">";
constexpr char kHtmlDoctype[] = "<!DOCTYPE html PUBLIC \"-//W3C//DTD HTML 4.01 Transitional//EN\">";

// The options of one run, read from the caller's text.
struct RunOptions {
  std::string text;
  // One scratch buffer for all lookups: the next get, nonEmpty or yes overwrites it, so a value
  // needed later must be copied out first, as MarkDelimitedHtml does with its two markers.
  char value[kOptionValueMax + 1] = {};
  // True for an option given with an empty value too. That matters where presence alone decides:
  // an empty "Preface=" suppresses the XML declaration, while nonEmpty treats an empty option as
  // not given.
  bool get(const char* name) { return GetOption(text.c_str(), name, value) != 0; }
  bool nonEmpty(const char* name) { return get(name) && value[0] != '\0'; }
  bool yes(const char* name, std::uint32_t fallback) {
    return GetOptionYesNo(text.c_str(), name, value, fallback) != 0;
  }
};

Status NoDelimitedHtmlMarker(std::uint32_t, ParsedItem*, const char*, const char*) {
  LogMessage(lib::kNotBuilt, "Delimited HTML marking is not available");
  return lib::kNotBuilt;
}
DelimitedHtmlMarker gDelimitedHtmlMarker = &NoDelimitedHtmlMarker;

// "MarkDelimitedHTML=": the item's records in memory get their delimited
// stretches marked; 0 or the pass's failure.
Status MarkDelimitedHtml(KeldoRTChunk* chunk, RunOptions& o) {
  if (!o.yes("MarkDelimitedHTML=", 0)) return 0;
  std::string start, end;
  if (o.nonEmpty("DelimitedHTMLStart=")) start = o.value;
  if (o.nonEmpty("DelimitedHTMLEnd=")) end = o.value;
  const KeldoRTItem* item = chunk->item;
  // With no records in memory there is nothing to mark, which counts as success and lets the body
  // run.
  if (item == nullptr || item->state == nullptr || item->state->records == nullptr) return 0;
  return gDelimitedHtmlMarker(0, item->state->records, start.empty() ? nullptr : start.c_str(),
                              end.empty() ? nullptr : end.c_str());
}

bool IsCached(const KeldoSession* session, const RenderContext* c) {
  return session->state != nullptr && session->state->renderContext == c;
}

// A state that names only the collection taking the text is no exporter's.
bool ExporterRun(const ChunkDocumentRequest& r) {
  return r.exportState != nullptr && r.exportState->textCollection == nullptr;
}
void* TextCollection(const RenderContext* c) {
  const RenderExportState* state = c->run.document.exportState;
  return state != nullptr ? state->textCollection : nullptr;
}

// The events the run may raise; only an exporter, a collection export or
// a native callback receives output and link or names events; a text
// collection, output.
void LimitEvents(RenderContext* c, const ChunkDocumentRequest& r) {
  // An exporter's run, and a collection's, raise the events they ask for.
  if (ExporterRun(r) || r.exportCollection != nullptr) return;
  // With nobody to take the text, the flags that send output to events are cleared, so the text
  // stays in the buffer for the caller. The chunk size survives only when a file is written.
  const bool textTaken = r.textCallback != nullptr || (r.exportState != nullptr && r.exportState->textCollection != nullptr);
  if (!textTaken) {
    c->flags1 &= ~rf1::kOutputToEvent;
    c->flags3 &= ~rf3::kAllToEvent;
    if (r.outputFile == nullptr) c->outputChunkSize = 0;
  }
  // Link and names events are judged by their own callbacks, even when the text itself is being
  // taken.
  if (r.linkCallback == nullptr) c->flags1 &= ~(rf1::kLinkEventDoc | rf1::kLinkEventUrl);
  if (r.namesCallback == nullptr) c->flags7 &= ~(rf7::kNamesEventImages | rf7::kNamesEventAttachments);
}

// A text collection gets the text in one call. A chunk's event takes a 16-bit length, so 70000
// bytes go out as 65535 and then 4465; the first failure stops the rest, and an empty text raises
// nothing.
Status ActOnTextThunk(RenderContext* c, const char* text, std::uint32_t length) {
  if (void* collection = TextCollection(c); collection != nullptr) return CollectionActOnText(collection, text, length);
  auto* chunk = static_cast<KeldoRTChunk*>(c->run.eventChunk);
  while (length > 0) {
    const auto piece = static_cast<std::uint16_t>(length > 65535 ? 65535 : length);
    if (const Status s = RaiseActOnText(chunk, text, piece); s != 0) return s;
    text += piece;
    length -= piece;
  }
  return 0;
}

// The item's side of the run: its records' fonts, its note, its styles.
struct ItemFaces {
  // Indexed by font id, null where the item has no such font. The pointers borrow the names in the
  // item's font table, and the context points at this array, so both must outlive the body's
  // rendering.
  std::array<const char*, 256> names{};
};
void SetItemValues(RenderContext* c, KeldoRTChunk* chunk, ItemFaces& faces) {
  KeldoRTItem* item = chunk->item;
  // Set even when the item is null, so that a reused context does not go on pointing at the item
  // of an earlier run.
  c->run.renderedItem = item;
  c->run.renderItem = item;
  c->run.document.chunk = chunk;
  c->run.eventChunk = chunk;
  c->run.raiseActOnText = &ActOnTextThunk;
  if (item == nullptr) return;
  // A note set for rendering takes precedence over the note the item is stored in; language and
  // title are looked up in it.
  c->run.currentNote = item->renderNoteHandle != 0 ? item->renderNoteHandle : item->noteHandle;
  c->run.defaultTableWidth = item->defaultTableWidth;
  if (item->state == nullptr) return;
  c->run.styleMappings = item->state->styleMappings;
  const FontTable& table = item->state->fontTable;
  // When two table entries share an id, the first one keeps it.
  for (std::uint16_t i = 0; i < table.count && i < table.faces.size(); ++i)
    if (faces.names[table.faces[i].id] == nullptr) faces.names[table.faces[i].id] = table.faces[i].name.data();
  c->run.faceNames = faces.names.data();
  c->run.faceNameCount = static_cast<std::uint16_t>(faces.names.size());
  // The font is the second group of four bytes of the default text record; it serves both as the
  // run's base font and as the item's default.
  std::memcpy(c->run.baseFont, item->state->defaultText + 4, 4);
  std::memcpy(c->run.itemDefaultFont, item->state->defaultText + 4, 4);
}

// Fails only when the run's own buffer cannot be allocated. A caller's buffer is never marked
// growable here, and one of a single byte is passed over for an own buffer.
bool SetOutputBuffer(KeldoSession* session, RenderContext* c, const ChunkDocumentRequest& r) {
  std::uint32_t size = kOwnBufferSize;
  char* buffer = r.callerBuffer;
  if (r.UsesCallerBuffer()) {
    size = r.callerCapacity;
    std::memset(buffer, 0, size);
  } else {
    buffer = static_cast<char*>(KeldoAllocate(session, __LINE__, __FILE_NAME__, size, 1));
    if (buffer == nullptr) return false;
    c->run.callerBuffer = 0;
    c->run.growableBuffer = 1;
  }
  if (buffer == r.callerBuffer) c->run.callerBuffer = 1;
  c->run.outputBuffer = c->run.outputPosition = buffer;
  // Both hold the full size, terminator included; DocumentOut::room keeps the last byte free for
  // it.
  c->run.outputLimit = size;
  c->run.outputCapacity = size;
  return true;
}

// A text item of up to 63 characters of the note, or "".
std::string NoteText(NoteHandle note, const char* name, std::uint16_t limit = 63) {
  if (note == 0) return {};
  char text[257] = {};
  // The extra byte is for the terminator. A limit of 256 asks for 257 bytes, exactly the size of
  // the local array, so no caller may pass more than 256.
  const std::uint16_t n = ItemGetText(note, name, text, static_cast<std::uint16_t>(limit + 1));
  return std::string(text, n);
}

void ReadTableHeaderFont(RenderContext* c, RunOptions& o, const KeldoRTItem* item) {
  // Cleared first because a cached context still holds the last run's answer; it is set again only
  // once the font text has parsed, after the font and its mask are stored.
  c->autoTableHeader = 0;
  if (!o.nonEmpty("AutoTHFont=")) return;
  FontSpecPair specs{};
  FontSpecMaskPair masks{};
  const FontTable* fonts = item != nullptr && item->state != nullptr ? &item->state->fontTable : nullptr;
  if (ParseFontSpec(o.value, nullptr, fonts, specs, masks) != 0) return;
  c->autoHeaderFont = specs[0];
  c->autoHeaderMask = masks[0];
  c->autoTableHeader = 1;
}

void ReadExtension(RenderContext* c, RunOptions& o) {
  // Three cases: no option keeps an extension that already starts with a dot and otherwise sets
  // ".html"; an empty option means "none"; any other value is taken as given, cut to 63
  // characters.
  if (!o.get("Extension=")) {
    if (c->extension[0] != '.') std::strcpy(c->extension, ".html");
  } else if (o.value[0] == '\0') {
    std::strcpy(c->extension, "none");
  } else {
    std::snprintf(c->extension, sizeof c->extension, "%.63s", o.value);
  }
}

// A tracked copy into a slot of the context's own texts.
bool Keep(KeldoSession* session, char*& slot, std::string_view text) {
  // The old text is freed before the new one is copied, so the argument must not point into the
  // slot. On failure the slot is left null.
  if (slot != nullptr) KeldoFree(session, __LINE__, __FILE_NAME__, slot);
  slot = static_cast<char*>(KeldoAllocate(session, __LINE__, __FILE_NAME__, static_cast<std::uint32_t>(text.size() + 1), 0));
  if (slot == nullptr) return false;
  // Copied by length and terminated here, so the source needs no terminator of its own.
  std::memcpy(slot, text.data(), text.size());
  slot[text.size()] = '\0';
  return true;
}

struct GraphicRow {
  const char* option;
  const char* localPath;   // null: the option is always read
  const char* mimeRef;     // null: none
  const char* imageName;   // null: none
};
// Row i describes slot i of the context's linkGraphics, so the rows must stay in the order of the
// link_graphic indices.
constexpr GraphicRow kGraphics[link_graphic::kCount] = {
    {"DBLinkGraphic=", "icons/dblink.gif", "cid:_a_dblink", "_a_dblink"},
    {"ViewLinkGraphic=", "icons/viewlink.gif", "cid:_a_viewlink", "_a_viewlink"},
    {"DoclinkGraphic=", "icons/doclink.gif", "cid:_a_doclink", "_a_doclink"},
    {"AnchorLinkGraphic=", "icons/textlink.gif", "cid:_an_anchorlink", "_an_anchorlink"},
    {"CollapseGraphic=", nullptr, "cid:_a_collapse", "_a_collapse"},
    {"BrokenLinkGraphic=", nullptr, nullptr, nullptr},
    {"BrokenLinkURL=", nullptr, nullptr, nullptr},
    {"ExpandGraphic=", nullptr, nullptr, nullptr},
};

// For each slot the first source that applies wins: a text already there, the local icon path, the
// option, then the MIME reference or, outside MIME, the named image's URL. False means a copy
// could not be made.
bool ReadLinkGraphics(KeldoSession* session, RenderContext* c, RunOptions& o, std::uint32_t mimeFlag) {
  const bool mime = mimeFlag != 0 && c->mimeMode != 0;
  for (int i = 0; i < link_graphic::kCount; ++i) {
    char*& slot = c->documentOwn.linkGraphics[i];
    // A cached context keeps the graphics of the run that filled them; the options of later runs
    // do not replace them.
    if (slot != nullptr && slot[0] != '\0') continue;
    const GraphicRow& row = kGraphics[i];
    std::string value;
    // Local symbols override the option, but only for rows that have a local path; the other rows
    // still read theirs.
    if (c->localSymbols != 0 && row.localPath != nullptr) {
      value = row.localPath;
    } else if (o.nonEmpty(row.option)) {
      value = o.value;
      // One trailing slash is dropped, so "/img/" becomes "/img". A value of just "/" becomes
      // empty and leaves the slot unset.
      if (value.back() == '\\' || value.back() == '/') value.pop_back();
    } else if (mime && row.mimeRef != nullptr) {
      value = row.mimeRef;
    } else if (!mime && row.imageName != nullptr) {
      for (const NamedImageEntry* e = c->run.document.namedImages; e != nullptr && e->name != nullptr; e = e->next)
        if (std::strcmp(e->name, row.imageName) == 0) {
          value = e->url;
          break;
        }
    }
    // No source is not a failure; the slot simply stays without a graphic.
    if (value.empty()) continue;
    if (!Keep(session, slot, value)) return false;
  }
  return true;
}

// "/" and the database path without the data directory; backslashes as "/".
std::string WikiBase(const KeldoRTItem* item) {
  char path[1024] = {};
  if (item != nullptr && item->dbHandle != 0) DbPath(item->dbHandle, path, sizeof path);
  std::string base = std::string("/") + path;
  const std::string data = DataDirectory();
  auto cut = [&](std::size_t from) {
    // The size test comes first because substr throws when its start lies beyond the end of the
    // string.
    if (!data.empty() && base.size() >= from + data.size() && AsciiStartsWithNoCase(std::string_view(base).substr(from), data))
      base.erase(from, data.size());
    else
      return false;
    return true;
  };
  // The data directory is looked for at the very start and then after the added slash. With
  // "C:\data\" and a path of "C:\data\app\x.db" the second try matches, leaving "/app\x.db", which
  // the loop below turns into "/app/x.db".
  if (!cut(0)) cut(1);
  for (char& ch : base)
    if (ch == '\\') ch = '/';
  return base;
}

bool BuildWikiBaseUrl(KeldoSession* session, RenderContext* c, RunOptions& o, const KeldoRTItem* item) {
  // An explicit value is the whole base URL and is stored as it stands; form and database path are
  // then not looked at.
  if (o.nonEmpty("ResolveWiki=")) return Keep(session, c->documentOwn.wikiBaseUrl, o.value);
  std::string form;
  if (o.nonEmpty("Form=")) form = o.value;
  else if (item != nullptr) form = NoteText(item->noteHandle, "Form", 256);
  if (form.empty()) form = "Document";
  // Makes the form name fit for a URL path: "Main\By Date" becomes "Main/By+Date".
  for (char& ch : form) {
    if (ch == '\\') ch = '/';
    if (ch == ' ') ch = '+';
  }
  const std::string base = WikiBase(item);
  // The agent URL is the default; it gives way to the form URL only when UseJavaScript= is present
  // and not "no". For base "/app/x.db" and form "Main Topic" the latter is
  // "/app/x.db/Main+Topic?OpenForm".
  const bool agent = !o.get("UseJavaScript=") || AsciiEqualNoCase(o.value, "no");
  // The ampersands are stored already escaped; escaping the finished URL again would double them.
  const std::string url = agent ? base + "/ResolveWikiLink?OpenAgent&amp;Form=" + form + "&amp;WikiText="
                                : base + "/" + form + "?OpenForm";
  return Keep(session, c->documentOwn.wikiBaseUrl, url);
}

bool IsFragment(const RenderContext* c) { return (c->flags1 & rf1::kFragment) != 0; }
bool IsSparse(const RenderContext* c) { return (c->flags1 & rf1::kSparse) != 0; }
// Needs both the archive and the entry name. ChunkToHtmlDocument takes the archive out of the
// context while the body runs, so this answers false during that time.
bool IsZipPage(const RenderContext* c) { return c->run.targetArchive != nullptr && c->run.archiveEntryName != nullptr; }

void WritePreface(DocumentOut& out, RunOptions& o) {
  RenderContext* c = out.c;
  if (o.get("Preface=")) {
    out.putPlatform(o.value);
    return;
  }
  if (IsFragment(c) || IsSparse(c)) return;
  // The declaration of a zip page is fixed to utf-8 and does not follow Charset=.
  if (IsZipPage(c)) {
    out.put("<?xml version=\"1.0\" encoding=\"utf-8\" ?>\r\n");
  } else if (c->dialect == render_dialect::kXhtml && o.nonEmpty("Charset=") && !AsciiEqualNoCase(o.value, "UTF8") &&
             !AsciiEqualNoCase(o.value, "UTF-8")) {
    // UTF-8 is what XML assumes without a declaration, so only an XHTML document in another
    // charset has to name it.
    out.put("<?xml version=\"1.0\" encoding=\"");
    out.putEscaped(o.value);
    out.put("\" ?>");
  }
}

void WriteOpeningTag(DocumentOut& out, RunOptions& o, const KeldoRTItem* item) {
  RenderContext* c = out.c;
  const bool given = o.get("OpeningTag=");
  if (given || IsFragment(c)) {
    // A context with an attached-message text gets a bare tag even when OpeningTag= gives another.
    // A fragment with neither gets no tag.
    if (c->seeAttachedMessage != nullptr) out.put("<html>");
    else if (given) out.putPlatform(o.value);
    return;
  }
  if (IsSparse(c)) {
    out.put("<html>");
    return;
  }
  if (IsZipPage(c)) {
    out.putf("<html xmlns=\"%s\">", kXhtmlNamespace);
    return;
  }
  std::string language;
  // The option comes first, then up to 10 characters of the note's $LANGUAGE item, then "en".
  if (o.nonEmpty("LanguageAbbrev=")) language = o.value;
  else if (item != nullptr) language = NoteText(c->run.currentNote, "$LANGUAGE", 10);
  if (language.empty()) language = "en";
  if (c->dialect == render_dialect::kXhtml) out.putf("<html xmlns=\"%s\" lang=\"", kXhtmlNamespace);
  else out.put("<html lang=\"");
  out.putEscaped(language);
  out.put("\">");
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  // tm_mon counts from 0 and tm_year from 1900, hence the two additions.
  out.putf("<!-- %s %.2f, %.2d/%.2d/%.4d -->", out.session->productName, static_cast<double>(kLibraryVersion),
           local.tm_mon + 1, local.tm_mday, local.tm_year + 1900);
}

std::string DocumentTitle(RunOptions& o, const KeldoRTItem* item, NoteHandle documentNote) {
  if (o.nonEmpty("Title=")) return o.value;
  // The render note is asked for Title and then Subject before the item's own note is. A handle of
  // 0 yields an empty text, so a missing item needs no special case.
  for (NoteHandle note : {documentNote, item != nullptr ? item->noteHandle : NoteHandle{0}})
    for (const char* name : {"Title", "Subject"})
      if (std::string t = NoteText(note, name); !t.empty()) return t;
  return {};
}

void WriteAbstract(DocumentOut& out, const KeldoRTChunk* chunk, const char* subDefinition) {
  const char* definition = chunk->definition != nullptr ? chunk->definition : "";
  const bool everything = std::strcmp(definition, "Everything") == 0;
  const bool hasSub = subDefinition[0] != '\0';
  // When the whole chunk is rendered there is nothing to describe and the tag is left out.
  if (everything && (!hasSub || AsciiEqualNoCase(subDefinition, "Everything"))) return;
  out.put("<meta name=\"ABSTRACT\" content=\"");
  // For a definition of "Everything" only the sub-definition is named, as in "Rendering of chunk
  // 'Intro'". Otherwise both appear: "Intro" with the sub-definition "Table" gives "Intro; Table".
  if (everything) {
    out.put("Rendering of chunk '");
    // Definitions are held in host form, while putEscaped expects platform text.
    out.putEscaped(ToPlatform(subDefinition));
    out.put("'");
  } else {
    out.putEscaped(ToPlatform(definition));
    if (hasSub) {
      out.put("; ");
      out.putEscaped(ToPlatform(subDefinition));
    }
  }
  out.putf("\"%s>", out.c->emptyCloser);
}

void WriteHead(DocumentOut& out, RunOptions& o, const KeldoRTChunk* chunk, const char* subDefinition) {
  RenderContext* c = out.c;
  // A given head replaces the built one completely, also in a fragment, which otherwise has none.
  // An empty value leaves the head out.
  if (o.get("HeadTag=")) {
    out.putPlatform(o.value);
  } else if (!IsFragment(c)) {
    out.put("<head><title>");
    const std::string title = DocumentTitle(o, chunk->item, c->run.currentNote);
    // The title goes through the renderer's own text writer, which bypasses DocumentOut and its
    // full flag; hence the check here. If that writer fails, the title is written merely escaped.
    if (!title.empty() && !out.full) {
      const Status s = WriteTextAsHtml(c, title.data(), static_cast<std::uint16_t>(title.size()), 0, 0, 0, 0, 0);
      if (s != 0) out.putEscaped(title);
    }
    out.put("</title>");
    if (o.nonEmpty("BaseHREF=")) {
      out.put("<base href=\"");
      out.putEscaped(o.value);
      out.putf("\"%s>", c->emptyCloser);
    }
    if (o.nonEmpty("Charset=")) {
      out.put("<meta http-equiv=\"content-type\" content=\"text/html; charset=");
      out.putEscaped(o.value);
      out.putf("\" %s>", c->emptyCloser);
    }
    WriteAbstract(out, chunk, subDefinition);
  }
  // The renderer closes the head itself.
  const std::uint32_t n = out.pending();
  char* text = c->run.outputBuffer;
  // Drops a closing tag that a given HeadTag= brought along, which would otherwise appear twice:
  // "<head></head>" becomes "<head>". The length test keeps the 7-byte comparison inside the
  // buffer.
  if (n > 10 && AsciiEqualNoCase(std::string_view(text + n - 7, 7), "</head>")) {
    c->run.outputPosition -= 7;
    *c->run.outputPosition = '\0';
  }
}

// The renderer's "</body></html>" (with what blanks follow) when it ends
// the pending text, cut off to be written again after the closing pieces.
std::string TakeDocumentEnd(RenderContext* c) {
  // Only text still in the buffer is looked at; what the body has already flushed cannot be cut.
  const std::string_view text(c->run.outputBuffer, static_cast<std::size_t>(c->run.outputPosition - c->run.outputBuffer));
  std::size_t end = text.size();
  while (end > 0 && (text[end - 1] == '\r' || text[end - 1] == '\n' || text[end - 1] == ' ')) --end;
  auto endsWith = [&](std::size_t at, std::string_view tag) {
    return AsciiEndsWithNoCase(text.substr(0, at), tag);
  };
  // With no closing tag nothing is cut, and the caller's later writing of the tail adds nothing.
  if (!endsWith(end, "</html>")) return {};
  // For "<p>x</p></body>", CRLF, "</html>", CRLF, end is 24 of 26; at goes from 17 over the line
  // break to 15, then to 8, so the tail is the last 18 bytes.
  std::size_t at = end - 7;
  while (at > 0 && (text[at - 1] == '\r' || text[at - 1] == '\n' || text[at - 1] == ' ')) --at;
  if (endsWith(at, "</body>")) at -= 7;
  // Copied before the terminator is written, which overwrites the tail's first byte in the buffer.
  std::string tail(text.substr(at));
  c->run.outputPosition = c->run.outputBuffer + at;
  *c->run.outputPosition = '\0';
  return tail;
}

void WriteCapsuleClose(DocumentOut& out, RunOptions& o) {
  if (!IsFragment(out.c)) return;
  // A non-empty Capsule= settles the matter: with a colon in its value a div is closed, without
  // one nothing is, and AjaxID= is not consulted either way.
  if (o.get("Capsule=") && o.value[0] != '\0') {
    if (std::strchr(o.value, ':') != nullptr) out.put("</div>");
    return;
  }
  // An id containing a blank, a quote or a markup character counts as no id, so no div is closed
  // for it.
  if (o.nonEmpty("AjaxID=") && std::strpbrk(o.value, " \"&'<") == nullptr) out.put("</div>");
}

// The body: the render operation over the sub-definition, or the design
// export's operation.
void RunHtmlBody(KeldoRTChunk* chunk, RunOptions& o, const char* subDefinition) {
  if (chunk->errorCode != 0) return;
  if (!o.get("DesignToHTML=") || AsciiEqualNoCase(o.value, "No")) {
    ExecuteChunkOperation(chunk, kRenderOp, 0, 0, 0, 0, nullptr, nullptr,
                          subDefinition[0] != '\0' ? subDefinition : nullptr, nullptr);
    return;
  }
  // "Yes" and "Inline" select mode 1 and any other value mode 2. The sub-definition plays no part
  // in a design export.
  const std::uint32_t a2 = AsciiEqualNoCase(o.value, "Yes") || AsciiEqualNoCase(o.value, "Inline") ? 1 : 2;
  ExecuteChunkOperation(chunk, op::kDesignToHtml, 0, a2, 0, 0, nullptr, nullptr, nullptr, nullptr);
}

}  // namespace

void InstallDelimitedHtmlMarker(DelimitedHtmlMarker marker) {
  gDelimitedHtmlMarker = marker != nullptr ? marker : &NoDelimitedHtmlMarker;
}

std::uint32_t DocumentOut::pending() const {
  return static_cast<std::uint32_t>(c->run.outputPosition - c->run.outputBuffer);
}
std::uint32_t DocumentOut::room() const {
  const std::uint32_t size = c->run.outputCapacity != 0 ? c->run.outputCapacity : c->run.outputLimit;
  // One byte is held back for the terminator: a capacity of 100 with 60 pending leaves 39. The
  // comparison also keeps the unsigned subtraction from wrapping.
  return size > pending() + 1 ? size - pending() - 1 : 0;
}
bool DocumentOut::put(std::string_view bytes) {
  // Once one piece has failed, every later one is refused, so a short piece cannot slip in after a
  // gap.
  if (full) return false;
  if (bytes.size() > room() && !GrowOutputBuffer(c, static_cast<std::uint32_t>(pending() + bytes.size() + 1))) {
    full = true;
    c->run.overflow = 1;
    return false;
  }
  // The position is read from the context only now, because growing may have moved the buffer.
  std::memcpy(c->run.outputPosition, bytes.data(), bytes.size());
  c->run.outputPosition += bytes.size();
  *c->run.outputPosition = '\0';
  return true;
}
bool DocumentOut::putf(const char* format, ...) {
  char text[1024];
  va_list args;
  va_start(args, format);
  const int n = std::vsnprintf(text, sizeof text, format, args);
  va_end(args);
  // Formatted text of 1024 bytes or more is not written cut off; it marks the output full, and the
  // run ends with lib::kNoRoom.
  if (n < 0 || static_cast<std::size_t>(n) >= sizeof text) {
    full = true;
    return false;
  }
  return put(std::string_view(text, static_cast<std::size_t>(n)));
}
bool DocumentOut::putPlatform(std::string_view text) {
  if (text.empty()) return !full;
  if (text.size() > kOptionValueMax * 4) return put(text);
  // Leaves four output bytes for each input byte, for charsets that need more room than the
  // platform's.
  std::string converted(text.size() * 4 + 8, '\0');
  const std::uint16_t n =
      ConvertToCharset(session, text.data(), static_cast<std::uint16_t>(text.size()), converted.data(),
                       static_cast<std::uint16_t>(converted.size()), c->charset != 0 ? c->charset : 32, 0);
  return put(std::string_view(converted.data(), n));
}
// Escaped in host form, where every byte of a longer character is above 127.
bool DocumentOut::putEscaped(std::string_view text) {
  const std::string host = FromPlatform(text);
  std::string escaped;
  escaped.reserve(host.size() + 16);
  char piece[8];
  for (char ch : host) escaped.append(piece, XmlEscapeChar(static_cast<unsigned char>(ch), piece));
  return putPlatform(ToPlatform(escaped));
}

void ParseContextOptions(KeldoSession* session, RenderContext* c, std::uint32_t mode, std::uint32_t mimeFlag,
                         const char* dialect, const char* options, std::uint16_t optionsLength,
                         std::uint32_t toFile, const char* fileName) {
  const std::size_t length = options == nullptr ? 0 : optionsLength != 0 ? optionsLength : std::strlen(options);
  DocumentTexts& own = c->documentOwn;
  // The previous option text is released and its slot cleared, so a run without options does not
  // keep a stale copy and Keep does not free it twice.
  if (own.optionText != nullptr) KeldoFree(session, __LINE__, __FILE_NAME__, own.optionText);
  own.optionText = nullptr;
  if (length > 0 && Keep(session, own.optionText, std::string_view(options, length))) options = own.optionText;
  else options = nullptr;
  ParseRenderOptions(session, c, mode, mimeFlag, dialect, options, static_cast<std::uint16_t>(length), toFile,
                     fileName);
}

std::uint32_t RenderChunkDocument(KeldoRTChunk* chunk, ChunkDocumentRequest request) {
  // The request was passed by value, so clearing the callback does not touch the caller's own.
  request.namesCallback = nullptr;
  return ChunkToHtmlDocument(chunk, request);
}

// The order of steps matters: options are parsed first because they set the dialect and event
// flags, LimitEvents then takes flags away, and the item values and buffer must be in place before
// the first piece of text is written.
std::uint32_t ChunkToHtmlDocument(KeldoRTChunk* chunk, const ChunkDocumentRequest& r) {
  KeldoSession* session = chunk->session();
  RenderContext* c = chunk->side != nullptr ? chunk->side->renderCtx : nullptr;
  session->resultLength = 0;
  if (c == nullptr) return 0;
  chunk->errorCode = 0;
  // A callback that is not given leaves the one already registered on the chunk in force.
  if (r.textCallback != nullptr) chunk->side->eventCallback = r.textCallback;
  if (r.linkCallback != nullptr) chunk->side->linkDataCallback = r.linkCallback;
  if (r.namesCallback != nullptr) chunk->side->exportNamesCallback = r.namesCallback;
  const char* subDefinition = r.definition != nullptr ? r.definition : "";
  const char* dialect = r.dialect != nullptr ? r.dialect : "HTML";
  RunOptions o;
  if (r.options != nullptr) o.text.assign(r.options, r.optionsLength != 0 ? r.optionsLength : std::strlen(r.options));

  // Options: a reused context re-reads only the dialect and ICS=.
  if (!IsCached(session, c)) {
    ParseContextOptions(session, c, r.mode, r.mimeFlag, dialect, o.text.c_str(),
                        static_cast<std::uint16_t>(o.text.size()), r.outputFile != nullptr ? 1 : 0, r.fileName);
  } else {
    ReadDialect(c, dialect);
  }
  std::uint32_t savedEncoding = c->dataFlags;
  if (IsCached(session, c)) {
    if (o.yes("ICS=", 0)) {
      // ICS output holds for this run only: the earlier flags are in savedEncoding and come back
      // at the end. Without ICS= the bit is cleared in the saved value too, so the cached context
      // loses it for good.
      c->dataFlags = render_data::kIcs;
    } else {
      c->dataFlags &= ~render_data::kIcs;
      savedEncoding = c->dataFlags;
    }
  }
  LimitEvents(c, r);
  // Lives here rather than in SetItemValues because the context keeps a pointer to it while the
  // body renders.
  ItemFaces faces;
  SetItemValues(c, chunk, faces);
  c->run.session = session;
  c->run.document.exportState = r.exportState;
  c->run.partNumber = r.partSeries;
  c->run.outputFile = r.outputFile;
  c->run.exportCollection = r.exportCollection;

  std::uint32_t length = 0;
  DocumentOut out{session, c};
  if (!SetOutputBuffer(session, c, r)) {
    chunk->status = lib::kNoMemory;
    c->dataFlags = savedEncoding;
    return 0;
  }
  if (!ExporterRun(r)) {
    // Contents list, capsule level and link prefix belong to an exporter; any other run resets
    // them so that nothing carries over from an earlier one in a reused context.
    c->includeToc = 0;
    c->capsuleLevel = 0;
    if (c->documentOwn.linkPrefix != nullptr) KeldoFree(session, __LINE__, __FILE_NAME__, c->documentOwn.linkPrefix);
    c->documentOwn.linkPrefix = nullptr;
  } else if (r.exportState->linkPrefix != nullptr && !Keep(session, c->documentOwn.linkPrefix, r.exportState->linkPrefix)) {
    out.full = true;
  }
  ReadTableHeaderFont(c, o, chunk->item);
  ReadExtension(c, o);
  // The result is only noted here. The preamble is still written, but a failure then keeps the
  // body from running and leaves the length at 0.
  const Status marked = MarkDelimitedHtml(chunk, o);
  if (!ReadLinkGraphics(session, c, o, r.mimeFlag) || !BuildWikiBaseUrl(session, c, o, chunk->item)) out.full = true;

  WritePreface(out, o);
  // Plain output has no doctype, opening tag or head; Preface= and Postscript= still apply to it.
  if (c->dialect != render_dialect::kPlain) {
    if (o.get("Doctype=")) out.putPlatform(o.value);
    else if (!IsFragment(c) && !IsSparse(c) && !IsZipPage(c))
      out.put(c->dialect == render_dialect::kXhtml ? kXhtmlDoctype : kHtmlDoctype);
    WriteOpeningTag(out, o, chunk->item);
    WriteHead(out, o, chunk, subDefinition);
  }
  if (marked != 0) {
    chunk->status = marked;
  } else if (out.full) {
    chunk->status = lib::kNoRoom;
  } else {
    // A zip page becomes one entry at the end: the renderer keeps its text
    // rather than flushing it into the archive piece by piece.
    ZipStorage* archive = c->run.targetArchive;
    c->run.targetArchive = nullptr;
    RunHtmlBody(chunk, o, subDefinition);
    c->run.targetArchive = archive;
    if (c->run.overflow != 0 && chunk->status == 0) chunk->status = lib::kNoRoom;
    if (c->dialect != render_dialect::kPlain) {
      // The capsule and the thread map belong inside the document's body.
      const std::string tail = TakeDocumentEnd(c);
      // These pieces go in front of the cut-off document end, which put(tail) then restores behind
      // them.
      WriteCapsuleClose(out, o);
      if (r.exportState != nullptr && r.exportState->threads != nullptr && o.get("Threadmap=") &&
          !AsciiEqualNoCase(o.value, "No")) {
        const std::string value = o.value;
        WriteThreadMap(out, o.text.c_str(), value.c_str());
      }
      out.put(tail);
    }
    // Quoted-printable text ends in "=", the soft line break, so the end of this output adds no
    // line break of its own; one already there is not doubled.
    if ((c->dataFlags & render_data::kQuotedPrintable) != 0 && out.pending() > 0 &&
        c->run.outputPosition[-1] != '=')
      out.put("=");
    if (o.get("Postscript=")) out.putPlatform(o.value);
    if (out.full && chunk->status == 0) chunk->status = lib::kNoRoom;
    // A run in which nothing matched still hands over its frame of head and closing pieces; any
    // other status yields a length of 0.
    if (chunk->status == 0 || chunk->status == walk::kNothingMatched) length = out.pending();
  }
  // The session's field has 16 bits: a document of 70000 bytes is recorded as 65535, while the
  // return value stays exact.
  session->resultLength = static_cast<std::uint16_t>(length > 65535 ? 65535 : length);
  // A failed run has length 0 and so adds no entry to the archive. If adding the entry fails, the
  // status tells it, though the length is still returned.
  if (length > 0 && IsZipPage(c) &&
      ZipAddFile(c->run.targetArchive, c->run.archiveEntryName, c->run.outputBuffer, length,
                 c->run.document.zipFlag != 0, true, false) != 0)
    chunk->status = lib::kInvalid;
  c->dataFlags = savedEncoding;
  return length;
}

}  // namespace vorta
