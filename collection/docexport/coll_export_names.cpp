// File names of the collection's HTML, MHT and EML export.
#include "collection/docexport/coll_export_names.h"

#include <string_view>

#include "files/codecs/url_text.h"
#include "files/disk/disk_dirs.h"
#include "platform/text/ascii_case.h"
#include "platform/text/xlate.h"
#include "render/base/unique_id.h"
#include "richtext/engine/fields/formula_eval.h"

namespace vorta {
namespace {

bool IsSeparator(char ch) { return ch == '\\' || ch == '/'; }

std::size_t LastSeparator(std::string_view s) {
  for (std::size_t i = s.size(); i > 0; --i)
    if (IsSeparator(s[i - 1])) return i - 1;
  return std::string_view::npos;
}

std::string Extension(const HtmlExportRun& run) {
  if (run.kind == export_kind::kMht) return ".mht";
  if (run.kind == export_kind::kEml) return ".eml";
  for (const char* e : {".html", ".xhtml", ".htm", ".doc"})
    if (AsciiContainsNoCase(run.target, e)) return e;
  // A target with none of them still gets files a browser opens.
  return ".html";
}

// The separator between the path base and a document's base name.
const char* DocumentSeparator(const HtmlExportRun& run, bool link) {
  if (run.relativeBase.empty()) return "";
  if (!run.useSubdirectory) return "_";
  return link ? "/" : "\\";
}

}  // namespace

void FormRunNames(HtmlExportRun& run, const char* prefix, bool prefixGiven) {
  run.extension = Extension(run);
  if (!run.hasTarget) return;
  std::string base = run.target;
  const std::size_t slash = LastSeparator(base);
  bool cut = false;
  if (prefixGiven) {
    if (slash != std::string::npos) base = base.substr(0, slash + 1) + (prefix != nullptr ? prefix : "");
  } else {
    const std::size_t dot = base.rfind('.');
    if (dot != std::string::npos && (slash == std::string::npos || dot > slash)) {
      base.resize(dot);
      cut = true;
    }
  }
  run.pathBase = base;
  const std::size_t last = LastSeparator(base);
  run.relativeBase = last == std::string::npos ? base : base.substr(last + 1);
  // Documents go into the subdirectory only when there is one to make.
  if (run.useSubdirectory && !(cut && !run.relativeBase.empty())) run.useSubdirectory = false;
  if (run.useSubdirectory) CreateDirectoryPath(run.pathBase.c_str());
}

namespace {

std::string FormulaName(HtmlExportRun& run, NoteHandle note, const char* unidText) {
  char result[257] = {};
  const Status s = EvaluateFormula(run.session, note, run.uniqueIdFormula.data(),
                                   static_cast<std::uint16_t>(run.uniqueIdFormula.size()), 0, nullptr, result,
                                   sizeof result, 0, 0, 0);
  if (s != 0 || result[0] == '\0') return unidText;
  // A document's content names the file: only one safe component of it,
  // in UTF-8 as the file system takes it (the platform set's group bytes
  // would pass for control characters), cut on a character boundary.
  std::string name = LastPathComponent(FromPlatform(result));
  std::size_t characters = 0, cut = 0;
  while (cut < name.size() && (characters < kDocumentBaseNameMax || (name[cut] & 0xC0) == 0x80)) {
    if ((name[cut] & 0xC0) != 0x80) ++characters;
    ++cut;
  }
  name.resize(cut);
  return name.empty() ? std::string(unidText) : name;
}

std::string Folded(std::string_view name) {
  std::string key(name);
  for (char& ch : key) ch = AsciiLower(ch);
  return key;
}

}  // namespace

std::string DocumentBaseName(HtmlExportRun& run, NoteHandle note, const char* unidText) {
  if (run.uniqueIdFormula.empty()) return unidText;
  if (const auto known = run.namesByUnid.find(unidText); known != run.namesByUnid.end()) return known->second;
  // Names differing in case alone would share a file where case is not kept.
  const std::string wanted = FormulaName(run, note, unidText);
  std::string name = wanted;
  for (unsigned n = 2; run.takenNames.count(Folded(name)) != 0; ++n) name = wanted + "_" + std::to_string(n);
  run.takenNames.insert(Folded(name));
  run.namesByUnid.emplace(unidText, name);
  return name;
}

std::string DocumentFileName(const HtmlExportRun& run, const std::string& baseName) {
  return run.pathBase + DocumentSeparator(run, false) + baseName + run.extension;
}

std::string DocumentLink(const HtmlExportRun& run, const std::string& baseName) {
  // The link is rich text in the platform set, percent-encoded from UTF-8
  // when rendered: the file's own bytes. The name is one path segment, so
  // that a character with a meaning in an address ("#", "?", "%") names
  // the file rather than cutting the link.
  return DocumentLinkPrefix(run) + UrlSegmentText(ToPlatform(baseName)) + run.extension;
}

std::string DocumentLinkPrefix(const HtmlExportRun& run) { return run.relativeBase + DocumentSeparator(run, true); }

std::string TocFileName(const HtmlExportRun& run, std::uint32_t number) {
  return run.pathBase + (run.relativeBase.empty() ? "" : "_") + "toc" + std::to_string(number) + run.extension;
}

std::string TocLink(const HtmlExportRun& run, std::uint32_t number) {
  return run.relativeBase + (run.relativeBase.empty() ? "" : "_") + "toc" + std::to_string(number) + run.extension;
}

std::string OutputBaseName(const std::string& target) {
  std::string name = target;
  const std::size_t dot = name.rfind('.');
  const std::size_t slash = LastSeparator(name);
  if (dot != std::string::npos && (slash == std::string::npos || dot > slash)) name.resize(dot);
  if (!name.empty() && IsSeparator(name.back())) name.pop_back();
  return name;
}

std::string LogFileName(const std::string& target) { return OutputBaseName(target) + ".log"; }

}  // namespace vorta
