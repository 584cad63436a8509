// Wiki matching: markup between two-character delimiters ("((" and "))"
// unless "WikiDelimiters=" says otherwise), optionally with a tag, becomes
// a link through the engine's wiki pass when it names a document of the
// view, else a "FORMULA ACTION" hotspot that composes a document of that
// subject. In two-way mode the links and hotspots of an earlier call turn
// back into markup first, so a call can be repeated.

#include <cstdio>
#include <cstring>
#include <string>
#include <string_view>

#include "foundation/base/logging.h"
#include "foundation/base/memory.h"
#include "foundation/base/options.h"
#include "foundation/base/session.h"
#include "foundation/base/status.h"
#include "foundation/data/database.h"
#include "foundation/data/view_selection.h"
#include "foundation/data/design_lookup.h"
#include "platform/core/status.h"
#include "platform/store/core/db.h"
#include "platform/store/core/item.h"
#include "platform/store/core/note.h"
#include "platform/store/lookup/design.h"
#include "platform/text/ascii_case.h"
#include "platform/text/xlate.h"
#include "platform/view/view_index.h"
#include "richtext/chunk/matching/key_matching.h"
#include "richtext/chunk/matching/match_keys.h"
#include "richtext/chunk/matching/wiki_matching.h"
#include "richtext/chunk/object/chunk_args.h"
#include "richtext/chunk/object/chunk_executor.h"
#include "richtext/chunk/object/chunk_ops.h"
#include "richtext/chunk/object/chunk_wrappers.h"
#include "richtext/chunk/object/rtchunk.h"
#include "richtext/chunk/runner/chunk_opcodes.h"
#include "richtext/chunk/runner/chunk_session.h"
#include "richtext/item/object/rtitem.h"
#include "richtext/item/object/rtitemi.h"
#include "script/classes/error_table.h"
#include "script/session/rsxsess.h"

namespace vorta {

namespace {

constexpr std::size_t kTagMax = 31;
constexpr std::size_t kFormMax = 255;
constexpr std::uint16_t kTextMax = 1023;
constexpr std::size_t kMarkupMax = 255;
constexpr std::size_t kFormulaMax = 1023;
constexpr int kElementLimit = 10000;  // a sub-chunk that will not move on ends its loop
constexpr char kClass[] = "WikiLink";
constexpr const char* kSchemes[] = {"google", "http", "https", "vorta", "file", "attach"};

struct WikiOptions {
  std::string tag;
  char open[3] = "((";
  char close[3] = "))";
  bool oneWay = false;
  bool resolve = true;
  std::string form;
};

WikiOptions ReadOptions(const char* options) {
  WikiOptions w;
  if (options == nullptr) return w;
  char value[kOptionValueMax + 1] = {};
  if (GetOption(options, "Tag=", value) != 0) {
    std::string tag = value;
    if (!tag.empty() && tag.back() == ':') tag.pop_back();
    if (!tag.empty() && tag.size() <= kTagMax) w.tag = tag;
  }
  if (GetOption(options, "WikiDelimiters=", value) != 0 && std::strlen(value) == 4) {
    w.open[0] = value[0];
    w.open[1] = value[1];
    w.close[0] = value[2];
    w.close[1] = value[3];
  }
  w.oneWay = GetOption(options, "OneWayOnly=", value) != 0 && AsciiEqualNoCase(value, "yes");
  w.resolve = GetOption(options, "ResolveTags=", value) == 0 || AsciiEqualNoCase(value, "yes");
  if (GetOption(options, "Form=", value) != 0) w.form = std::string(value).substr(0, kFormMax);
  return w;
}

// An element's class names this call's wiki elements.
bool OursByClass(std::string_view cls, const WikiOptions& w, bool link) {
  if (!AsciiStartsWithNoCase(cls, kClass)) return false;
  const std::string_view rest = cls.substr(std::strlen(kClass));
  if (!w.tag.empty()) return AsciiEqualNoCase(rest, w.tag);
  if (rest.empty()) return true;
  if (!link) return false;
  for (const char* scheme : kSchemes)
    if (AsciiEqualNoCase(rest, scheme)) return true;
  return false;
}

class WikiRun {
 public:
  WikiRun(KeldoRTChunk* chunk, const WikiOptions& w) : chunk_(chunk), w_(w) {}

  // Step 7: earlier action hotspots and links become markup again.
  void Unresolve(const char* definition, const char* kind, bool link) {
    KeldoRTChunk* sub = NewChunkFromDefinition(chunk_, definition);
    if (sub == nullptr) return;
    for (int n = 0; n < kElementLimit && ChunkExists(sub); ++n) {
      const std::string cls = KeldoRTChunk::GetHTMLValue(sub, "Class", kind);
      if (!OursByClass(cls, w_, link)) {
        if (!KeldoRTChunk::GetNextTarget(sub, 1)) break;
        continue;
      }
      char text[kTextMax + 1] = {};
      KeldoRTChunk::GetPropertyText(sub, "Text", text, sizeof text);
      const std::string title = KeldoRTChunk::GetHTMLValue(sub, "Title", kind);
      std::string markup(w_.open);
      if (!w_.tag.empty()) markup += w_.tag + ":";
      if (title.empty() || title == text) {
        markup += text;
      } else {
        markup += title;
        const std::string page = title.substr(0, title.find('#'));
        if (!page.empty() && page != text) markup += std::string("|") + text;
      }
      markup += w_.close;
      // A markup text longer than its buffer leaves the element alone.
      const Status removed =
          markup.size() > kMarkupMax ? lib::kNoRoom
          : SetPropertyText(sub, "Text", markup.c_str(), static_cast<std::uint16_t>(markup.size())) == 0
              ? lib::kInvalid
              : (link ? KeldoRTChunk::RemoveLinks(sub, 1) : KeldoRTChunk::RemoveHotspots(sub));
      if (removed != 0 && !KeldoRTChunk::GetNextTarget(sub, 1)) break;
    }
    sub->Destroy(1);
  }

  // Step 9: markup the wiki pass left becomes a compose hotspot.
  void Compose(const std::string& server, const std::string& filePath) {
    const std::string definition = std::string("Text starts '") + w_.open + "' 1";
    KeldoRTChunk* sub = NewChunkFromDefinition(chunk_, definition.c_str());
    if (sub == nullptr) return;
    const std::string form = Form();
    for (int n = 0; n < kElementLimit && ChunkExists(sub); ++n) {
      char text[kTextMax + 1] = {};
      const std::uint16_t length = KeldoRTChunk::GetPropertyText(sub, "Text", text, sizeof text);
      std::string target;
      std::string label;
      if (KeldoRTChunk::GetPropertyNumber(sub, "InsideHotspot") != 0 || !Markup({text, length}, &target, &label)) {
        if (!KeldoRTChunk::GetNextTarget(sub, 1)) break;
        continue;
      }
      const std::size_t hash = target.rfind('#');
      const std::string subject = hash != std::string::npos && hash != 0 ? target.substr(0, hash) : target;
      const std::string formula =
          WikiComposeFormula(server, filePath, form, subject);
      std::string cls = std::string(kClass) + w_.tag;
      // The target is the item's text, in the platform's set; options are
      // read in the host's.
      std::string options =
          "HotspotHTMLClass=" + QuoteOptionValue(cls) + " HotspotHTMLTitle=" + QuoteOptionValue(FromPlatform(target));
      if (formula.size() <= kFormulaMax && options.size() <= kMarkupMax)
        KeldoRTChunk::AppendHotspot(sub, "FORMULA ACTION", formula.c_str(), static_cast<std::uint16_t>(formula.size()),
                                    options.c_str(), label.c_str(), static_cast<std::uint16_t>(label.size()));
      // The markup goes, whether the hotspot could be made or not.
      char empty[1] = {};
      if (SetPropertyText(sub, "Text", empty, 0) == 0 && !KeldoRTChunk::GetNextTarget(sub, 1)) break;
    }
    sub->Destroy(1);
  }

 private:
  // The target and the display text of a piece of markup; false when the
  // text is not this call's markup.
  bool Markup(std::string_view text, std::string* target, std::string* label) const {
    const std::string_view open(w_.open, 2);
    const std::string_view close(w_.close, 2);
    if (text.size() < 4 || text.substr(0, 2) != open || text.substr(text.size() - 2) != close) return false;
    std::string_view inner = text.substr(2, text.size() - 4);
    if (!w_.tag.empty()) {
      if (!AsciiStartsWithNoCase(inner, w_.tag) || inner.size() <= w_.tag.size() || inner[w_.tag.size()] != ':') return false;
      inner.remove_prefix(w_.tag.size() + 1);
    }
    const std::size_t bar = inner.find('|');
    if (bar != std::string_view::npos) {
      *target = std::string(inner.substr(0, bar));
      std::string shown(inner.substr(bar + 1));
      while (shown.size() > 1 && shown.back() == w_.close[0]) shown.pop_back();
      *label = shown;
    } else {
      *target = std::string(inner);
      const std::size_t hash = target->rfind('#');
      *label = hash != std::string::npos && hash != 0 ? target->substr(0, hash) : *target;
    }
    return !target->empty();
  }

  std::string Form() const {
    if (!w_.form.empty()) return w_.form;
    if (!w_.tag.empty()) return w_.tag;
    char form[kFormMax + 1] = {};
    if (chunk_->item != nullptr && chunk_->item->noteHandle != 0 &&
        ItemGetText(chunk_->item->noteHandle, "Form", form, sizeof form) != 0 && form[0] != '\0')
      return form;
    return "Document";
  }

  KeldoRTChunk* chunk_;
  const WikiOptions& w_;
};

// The identity of the view the links name: the database's replica and the
// view's universal id.
Status ViewIdentity(DbHandle db, NoteId view, ChunkSessionState* state) {
  ReplicaId replica;
  if (Status s = DbReplicaId(db, &replica); s != 0) return s;
  NoteHandle note = 0;
  if (Status s = NoteOpen(db, view, 0, &note); s != 0) return s;
  OriginatorId originator;
  const Status s = NoteGetHeader(note, NoteMember::Originator, &originator);
  NoteClose(note);
  if (s != 0) return s;
  for (int w = 0; w < 2; ++w)
    for (int b = 0; b < 4; ++b) state->lookupReplica[4 * w + b] = static_cast<std::uint8_t>(replica.w[w] >> (8 * b));
  for (int w = 0; w < 4; ++w)
    for (int b = 0; b < 4; ++b) state->lookupView[4 * w + b] = static_cast<std::uint8_t>(originator.unid.w[w] >> (8 * b));
  return 0;
}

bool Empty(const char* text) { return text == nullptr || text[0] == '\0'; }

// A run that cannot start fails naming what it lacks: without its view or
// database no markup would turn into a link, and the call would answer as
// if it had looked.
Status Refuse(KeldoRTChunk* chunk, std::string_view name, const std::string& reason, Status status,
              std::uint16_t error = script_error::kArgumentInvalid) {
  NoteFailure(chunk->session(), name, reason);
  chunk->errorCode = error;
  return status;
}

}  // namespace

std::string FormulaLiteral(std::string_view text) {
  std::string out = "\"";
  for (char c : text) {
    if (c == '\\' || c == '"') out += '\\';
    out += c;
  }
  return out + '"';
}

std::string WikiComposeFormula(std::string_view server, std::string_view filePath, std::string_view form,
                               std::string_view subject) {
  const std::string database = !server.empty() && server[0] == '@'
                                   ? std::string(server)
                                   : FormulaLiteral(server) + ":" + FormulaLiteral(filePath);
  return "@Command([Compose]; " + database + "; " + FormulaLiteral(form) +
         "); @Command([EditGoToField]; \"Subject\"); @Command([EditInsertText]; " + FormulaLiteral(subject) + ")";
}

Status ChunkWikiMatching(KeldoRTChunk* chunk, const char* server, const char* filePath, const char* viewName,
                         const char* fieldName, const char* formula, const char* properties) {
  if (chunk == nullptr || chunk->item == nullptr) return lib::kMissing;
  KeldoSession* session = chunk->session();
  ChunkSessionState* state = ChunkSessionOf(session);
  if (state == nullptr) return lib::kNoMemory;
  const char* missing = Empty(filePath)    ? "VORTA: WikiMatching method passed an invalid database filepath."
                        : Empty(viewName)  ? "VORTA: WikiMatching method passed an invalid view name."
                        : Empty(fieldName) ? "VORTA: WikiMatching missing reference fieldname."
                                           : nullptr;
  if (missing != nullptr) {
    LogMessage(missing);
    ForgetKeyCacheTime(session);
    return Refuse(chunk, Empty(filePath) ? "FilePath" : Empty(viewName) ? "ViewName" : "Fieldname",
                  "required, and not given", script_error::kArgumentInvalid);
  }
  // The script method's texts sit in argument slots, which every sub-chunk
  // made below empties as it goes: the run works on copies of its own.
  const std::string serverText = server != nullptr ? server : "";
  const std::string pathText = filePath;
  const std::string viewText = viewName;
  state->matchProperties = nullptr;
  const WikiOptions w = ReadOptions(properties);
  // The engine's pass reads the delimiters from the options: the defaults
  // go there too when the call gave none it can use.
  std::string options = Empty(properties) ? std::string() : std::string(properties);
  char given[kOptionValueMax + 1] = {};
  if (GetOption(options.c_str(), "WikiDelimiters=", given) == 0 || std::strlen(given) != 4)
    options += std::string(options.empty() ? "" : " ") + "WikiDelimiters=" +
               QuoteOptionValue(std::string(w.open) + w.close);
  char* copy = KeldoStrDup(session, __LINE__, "rtnotes", options.c_str(), 0);
  if (copy == nullptr) return lib::kNoMemory;
  state->matchProperties = copy;
  auto freeProperties = [&] {
    if (state->matchProperties == copy) state->matchProperties = nullptr;
    KeldoFree(session, __LINE__, "rtnotes", copy);
  };
  DbHandle db = 0;
  const bool formulaServer = !serverText.empty() && serverText[0] == '@';
  if (Status s = OpenDatabaseByName(session, formulaServer ? "" : serverText.c_str(), pathText.c_str(), &db); s != 0) {
    chunk->status = s;
    ForgetKeyCacheTime(session);
    freeProperties();
    return Refuse(chunk, pathText, "the database cannot be opened: " + std::string(StatusTextView(s)), s,
                  script_error::kCannotOpenDatabase);
  }
  std::memset(state->lookupReplica, 0, sizeof state->lookupReplica);
  std::memset(state->lookupView, 0, sizeof state->lookupView);
  // The engine looks the markup up in the view with a formula too, so a
  // view that is not there fails the call either way (a selection formula
  // in its place names no view to find); only the links that name the view
  // need its identity.
  const bool named = Empty(formula) || !IsSelectionFormula(viewText.c_str());
  NoteId view = 0;
  Status s = named ? LookupViewByTitle(db, viewText, kViewNotePattern, &view) : 0;
  if (s == 0 && Empty(formula)) s = ViewIdentity(db, view, state);
  if (s != 0) {
    DbClose(db);
    chunk->status = s;
    ReleaseMatchState(session);
    freeProperties();
    return Refuse(chunk, viewText, "no view of that name can be read in '" + pathText + "': " +
                                       std::string(StatusTextView(s)), s);
  }
  state->lookupDatabase = db;
  chunk->status = 0;
  KeldoRTItem* item = chunk->item;
  const std::uint16_t cacheRecords = item->cacheRecords;
  const std::uint16_t autoMerge = item->autoMergeText;
  const std::uint16_t wildcards = chunk->textWildcards;
  item->cacheRecords = 1;
  item->autoMergeText = 0;
  WikiRun run(chunk, w);
  if (!w.oneWay) {
    run.Unresolve("ActionHotspot 1", "ActionFormula", false);
    run.Unresolve("HyperLink 1", "Hyperlink", true);
  }
  ClearWikiMarking(chunk, w.open, w.close);
  if (w.oneWay || w.resolve) {
    if (chunk->side != nullptr) chunk->side->repeatPass = 0;
    ExecuteChunkOperation(chunk, op::kWikiMatching, op::kWikiMatching, 0, 0, 0, viewText.c_str(),
                          w.tag.empty() ? nullptr : w.tag.c_str(), nullptr, nullptr);
    if (!w.oneWay) run.Compose(serverText, pathText);
  }
  item->autoMergeText = autoMerge;
  chunk->textWildcards = wildcards;
  KeldoRTItem::Commit(item);
  item->cacheRecords = cacheRecords;
  state->lookupDatabase = 0;
  if (RSXRsiSession* owner = SessionObjectOf(session); owner != nullptr && owner->matchCache.viewIndex != 0) {
    ViewIndexClose(owner->matchCache.viewIndex);
    owner->matchCache.viewIndex = 0;
  }
  DbClose(db);
  freeProperties();
  return 0;
}

// WikiMatching(Server?, FilePath, ViewName?, Fieldname?, Formula?,
// Properties?): the item's server and path stand in for empty texts;
// "Subject" for a missing Fieldname.
Status KeldoRTChunk::ScriptWikiMatching(KeldoRTChunk* chunk, RsxMethodCall* call) {
  KeldoSession* session = chunk->session();
  KeldoRTItem* item = chunk->item;
  const char* server = ConvertArgText(chunk, 1, ChunkArg(call, 0), nullptr);
  if (Empty(server) && item != nullptr) server = item->server != nullptr ? item->server : "";
  const RsxValue* pathArg = ChunkArg(call, 1);
  if (!IsTextArg(pathArg)) {
    LogMessage("VORTA: WikiMatching method passed an invalid database filepath.");
    Refuse(chunk, "FilePath", "required, and not given", chunk->status);
    ReleaseChunkArgs(chunk, 1, 1);
    ForgetKeyCacheTime(session);
    return chunk->status;
  }
  const char* filePath = ConvertArgText(chunk, 2, pathArg, nullptr);
  if (Empty(filePath) && item != nullptr) filePath = item->filePath != nullptr ? item->filePath : "";
  const char* viewName = ConvertArgText(chunk, 3, ChunkArg(call, 2), nullptr);
  const char* fieldName = ConvertArgText(chunk, 4, ChunkArg(call, 3), nullptr);
  if (fieldName == nullptr) fieldName = "Subject";
  const char* formula = OptionalArgText(chunk, 5, ChunkArg(call, 4), nullptr);
  const char* properties = OptionalArgText(chunk, 6, ChunkArg(call, 5), nullptr);
  if (ChunkSessionState* state = ChunkSessionOf(session)) {
    state->linkDataComputation = 0;
    state->optionsComputation = 0;
  }
  chunk->status = ChunkWikiMatching(chunk, server, filePath, viewName != nullptr ? viewName : "", fieldName, formula,
                                    properties);
  ReleaseChunkArgs(chunk, 1, 6);
  return chunk->status;
}

}  // namespace vorta
