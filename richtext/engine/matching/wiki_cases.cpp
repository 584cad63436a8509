// Wiki-link conversion: a text run that is one wiki reference, such as
// "((Page name#Anchor|shown text))", becomes a web, mail, search or help
// link, an attachment hotspot, or a link to the note that the lookup view
// finds for the page name. A reference whose page or attachment is not
// there stays as plain text.
#include <cstring>
#include <string>
#include <string_view>

#include "files/attach/attachments.h"
#include "platform/core/settings.h"
#include "platform/text/ascii_case.h"
#include "richtext/engine/builders/build_attachment.h"
#include "richtext/engine/matching/match_common.h"
#include "richtext/engine/matching/wiki_reference.h"
#include "richtext/engine/records/record_kinds.h"
#include "richtext/engine/walk/build_link.h"
#include "richtext/engine/matching/matching_cases.h"

namespace vorta {

namespace {

constexpr char kDefaultLookupView[] = "$PMWL";
constexpr char kSearchSetting[] = "WikiSearchURL";
constexpr char kDefaultSearchUrl[] = "https://www.google.com/search?q=";
constexpr char kHelpSetting[] = "WikiHelpURL";
constexpr char kDefaultHelpUrl[] = "https://help.vorta.example/search?q=";
constexpr std::size_t kMaxFileName = 255;
constexpr std::size_t kResultTextMax = 4095;

// The shown text of a web or mail link without "|": the scheme and the
// ":" and "/" after it are not shown.
std::string_view WithoutScheme(std::string_view shown) {
  const std::size_t colon = shown.find(':');
  if (colon == std::string_view::npos) return shown;
  std::size_t at = colon;
  while (at < shown.size() && (shown[at] == ':' || shown[at] == '/')) ++at;
  return shown.substr(at);
}

// The query text: every byte but the unreserved ones percent-encoded; for
// the help page a space is "+".
std::string EncodeQuery(std::string_view text, bool spaceAsPlus) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string out;
  for (char c : text) {
    const auto u = static_cast<unsigned char>(c);
    if (IsAsciiAlnum(c) || c == '-' || c == '_' || c == '.' || c == '~') {
      out += c;
    } else if (c == ' ' && spaceAsPlus) {
      out += '+';
    } else {
      out += '%';
      out += kHex[u >> 4];
      out += kHex[u & 0x0F];
    }
  }
  return out;
}

Status UrlLink(OperationState* state, std::string_view shown, const std::string& url) {
  const std::string s(shown);
  return AppendUrlHotspot(s.c_str(), static_cast<std::uint32_t>(s.size()), url.c_str(),
                          static_cast<std::uint32_t>(url.size()), state);
}

// "attach:": a hotspot for an attachment the note has. *kept is set when
// it has none, so that the reference stays as text.
Status AttachmentLink(OperationState* state, const WikiReference& r, bool* kept) {
  std::string target(r.target.substr(0, kResultTextMax));
  const std::string path = target.substr(std::strlen("attach:"));
  std::size_t slash = path.rfind('\\');
  if (slash == std::string::npos) slash = path.rfind('/');
  std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
  if (name.size() > kMaxFileName) name.resize(kMaxFileName);
  char lookup[kMaxFileName + 1] = {};
  std::memcpy(lookup, name.data(), name.size());
  if (state->itemNote == 0 || AttachmentExists(state->itemNote, lookup, sizeof lookup, false, false) != 1) {
    *kept = true;
    return 0;
  }
  const std::string shown = r.bar ? std::string(r.shown.substr(0, kResultTextMax)) : name;
  return BuildAttachmentHotspot(path.c_str(), name.c_str(), shown.c_str(), 1, "AlreadyAttached='Yes'", state);
}

// A page: the lookup's first note, linked with the reference as its title
// and the anchor after "#". *kept is set when no note is found.
Status PageLink(OperationState* state, const WikiReference& r, bool* kept) {
  std::string key(r.hash > 0 ? r.target.substr(0, r.hash) : r.target);
  if (key.size() > kMaxMatchText) key.resize(kMaxMatchText);
  const char* view = state->text1 != nullptr && state->text1[0] != '\0' ? state->text1 : kDefaultLookupView;
  NoteId found = 0;
  std::uint32_t count = 0;
  const Status lookup = FindKeyDocuments(state, view, key.c_str(), &found, 1, &count);
  if (lookup != 0 || count == 0) {
    *kept = true;
    return lookup;
  }
  // Document text goes into the options quoted, so that it cannot add any.
  std::string options = "Class='WikiLink$3' Title=" + QuoteOptionValue(r.target) + " ";
  if (r.hash > 0) {
    std::string anchor(r.target.substr(r.hash + 1));
    for (char& c : anchor)
      if (c == ' ' || c == ':' || c == '"') c = '_';
    options += "Anchor=" + QuoteOptionValue(anchor);
  }
  // The link shows the reference's shown text; the page key is its pop-up.
  const std::string shown(r.shown);
  const Status status = AddHypertextLink(shown.c_str(), key.c_str(), found, options.c_str(), state);
  MarkItemModified(state);
  return status;
}

Status WriteWikiReference(OperationState* state, const WikiReference& r, bool* kept) {
  const std::string_view t = r.target;
  if ((t.size() >= 6 && (AsciiStartsWithNoCase(t, "http:") || AsciiStartsWithNoCase(t, "file:") || AsciiStartsWithNoCase(t, "https:"))) ||
      (t.size() >= 7 && AsciiStartsWithNoCase(t, "mailto:")))
    return UrlLink(state, r.bar ? r.shown : WithoutScheme(r.shown), std::string(t));
  if (t.size() > 7 && AsciiStartsWithNoCase(t, "attach:")) return AttachmentLink(state, r, kept);
  if (t.size() > 7 && AsciiStartsWithNoCase(t, "google:")) {
    const std::string_view rest = t.substr(7);
    return UrlLink(state, r.bar ? r.shown : rest,
                   EnvString(kSearchSetting, kDefaultSearchUrl) + EncodeQuery(rest, false));
  }
  if (t.size() > 6 && AsciiStartsWithNoCase(t, "vorta:")) {
    const std::string_view rest = t.substr(6);
    return UrlLink(state, r.bar ? r.shown : rest, EnvString(kHelpSetting, kDefaultHelpUrl) + EncodeQuery(rest, true));
  }
  return PageLink(state, r, kept);
}

}  // namespace

Status CaseWikiMatching(ProcessorFrame& frame, OperationState* state) {
  if (frame.signature != SigTextRun || CurrentMatched(state) || OutputHotspotOpen(state))
    return MatchGroupRecord(frame, state);
  const RunText run = FrameRunText(frame);
  const std::string text(run.text, run.length);
  WikiReference r;
  const std::string_view tag = state->text2 != nullptr ? std::string_view(state->text2) : std::string_view();
  if (!ParseWikiReference(text, state->wikiOpen, state->wikiClose, tag, &r)) return MatchGroupRecord(frame, state);
  bool kept = false;
  const Status status = WriteWikiReference(state, r, &kept);
  if (kept) {
    const Status keptStatus = KeepCandidateRun(frame, state);
    return status != 0 ? status : keptStatus;
  }
  EndMatchedRun(frame, state);
  return status;
}

}  // namespace vorta
