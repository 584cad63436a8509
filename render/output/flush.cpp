// The last step of the output protocol: delivery of the pending text to the
// passthrough records, a zip entry, the output file, an MHT part file, the
// ActOnText event, or the buffer itself.
#include <cstdio>
#include <cstring>
#include <ctime>
#include <string>

#include "files/zip/zipstor.h"
#include "platform/os/os_file.h"
#include "render/base/context_checks.h"
#include "render/output/output_steps.h"
#include "render/base/output_text.h"
#include "render/base/render_work.h"
#include "script/rendering/render_hooks.h"

namespace vorta {
namespace {

bool QuotedPrintableOnly(const RenderContext* c) {
  return (c->dataFlags & (render_data::kBase64 | render_data::kQuotedPrintable)) == render_data::kQuotedPrintable;
}
// The text is a JSON string (the encoder's choice for JSON=): a line end
// inside it must be written escaped.
bool JsonString(const RenderContext* c) {
  const std::uint32_t f = c->dataFlags;
  if ((f & render_data::kJson) == 0) return false;
  if ((f & (render_data::kBase64 | render_data::kQuotedPrintable | render_data::kFormulaLanguage)) != 0) return false;
  return (f & render_data::kCsv) == 0 || c->run.exportCollection == nullptr;
}

void ClearPending(RenderContext* c) {
  RenderRunState& run = c->run;
  std::memset(run.outputBuffer, 0, PendingLength(c));
  run.outputPosition = run.outputBuffer;
  run.keptLength = 0;
}

// Text-mode files add the CR of every line end themselves.
std::string WithoutCr(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t at = 0; at < text.size();) {
    std::size_t cr = text.find("\r\n", at);
    if (cr == std::string_view::npos) cr = text.size();
    out.append(text.substr(at, cr - at));
    at = cr + 1;  // past the CR; the LF starts the next run
  }
  return out;
}

Status WriteFile(std::FILE* f, std::string_view text) {
  const std::string bytes = WithoutCr(text);
  if (!bytes.empty() && std::fwrite(bytes.data(), 1, bytes.size(), f) != bytes.size()) return st::kIoError;
  return std::ferror(f) != 0 ? st::kIoError : st::kOk;
}

// A new part file, created exclusively; an existing name is passed over.
void OpenPartFile(RenderContext* c) {
  RenderRunState& run = c->run;
  const char* dir = run.tempDirectory != nullptr ? run.tempDirectory : "/tmp";
  const std::size_t dirLength = std::strlen(dir);
  const bool slash = dirLength > 0 && (dir[dirLength - 1] == '/' || dir[dirLength - 1] == '\\');
  for (unsigned attempt = 0; attempt < 100; ++attempt) {
    const unsigned long t = static_cast<unsigned long>(std::time(nullptr)) % 10000;
    char path[sizeof run.partFilePath];
    const int n = std::snprintf(path, sizeof path, "%s%sMP%d_%d_%lu.htm", dir, slash ? "" : "/", run.partNumber,
                                run.partFileCount + attempt, t);
    if (n <= 0 || static_cast<std::size_t>(n) >= sizeof path) return;
    std::FILE* f = nullptr;
    if (OsCreateNewTextFile(path, &f) == st::kOk) {
      std::memcpy(run.partFilePath, path, static_cast<std::size_t>(n) + 1);
      run.partFile = f;
      run.partFileCount = static_cast<std::uint16_t>(run.partFileCount + attempt + 1);
      return;
    }
  }
}

// No target takes the text: it stays in the buffer, as the run's result.
bool KeepsText(const RenderContext* c, std::uint32_t final) {
  const RenderRunState& run = c->run;
  if (run.targetArchive != nullptr && run.archiveEntryName != nullptr) return false;
  if (run.outputFile != nullptr || run.partFile != nullptr) return false;
  return (c->flags1 & rf1::kOutputToEvent) == 0 || (final != 0 && (c->flags3 & rf3::kAllToEvent) == 0);
}

Status DeliverText(RenderContext* c, std::string_view text) {
  RenderRunState& run = c->run;
  if (run.targetArchive != nullptr && run.archiveEntryName != nullptr) {
    // The entry stays open for the next piece; the exporter closes it.
    const ZipStatus s = ZipAddFile(run.targetArchive, run.archiveEntryName, text.data() != nullptr ? text.data() : "",
                                   static_cast<std::uint32_t>(text.size()), run.zipEntryStart != 0, false, false);
    run.zipEntryStart = 0;
    return s == 0 ? st::kOk : st::kIoError;
  }
  if (run.outputFile != nullptr) return WriteFile(run.outputFile, text);
  if (run.partFile != nullptr) return WriteFile(run.partFile, text);
  if (run.raiseActOnText == nullptr) return kRendererMissing;
  return run.raiseActOnText(c, text.data(), static_cast<std::uint32_t>(text.size()));
}

// Kept text past the flush mark of the run's own buffer: the buffer grows,
// so that the whole page stays and the flushes do not come at every write.
// An open automatic link keeps its place in the text.
void KeepGrowing(RenderContext* c, std::uint32_t needed) {
  RenderRunState& run = c->run;
  if (run.growableBuffer == 0) return;
  RenderWork* w = RunWork(c);
  const bool link = w != nullptr && w->pendingLinkStart != nullptr && w->pendingLinkStart >= run.outputBuffer &&
                    w->pendingLinkStart <= run.outputPosition;
  const std::size_t linkAt = link ? static_cast<std::size_t>(w->pendingLinkStart - run.outputBuffer) : 0;
  if (GrowOutputBuffer(c, needed) && link) w->pendingLinkStart = run.outputBuffer + linkAt;
}

}  // namespace

Status FlushOutputStep(RenderContext* c, std::uint32_t final) {
  RenderRunState& run = c->run;
  if (run.outputBuffer == nullptr) return kRenderFailed;
  if (run.outputPosition == nullptr) run.outputPosition = run.outputBuffer;
  // Base64 into a MIME file target was written by the encoder.
  if ((c->dataFlags & render_data::kBase64) != 0 && c->mimeMode != 0 && WritesToFile(c)) {
    ClearPending(c);
    return 0;
  }
  if (run.passthruOperation != 0 && PendingLength(c) != 0) {
    if (run.writePassthru == nullptr) return kRendererMissing;
    if (const Status s = run.writePassthru(c, run.outputBuffer, PendingLength(c)); s != 0) return s;
    ClearPending(c);
    return 0;
  }
  if (final != 0 && (PendingLength(c) != 0 || c->dialect != render_dialect::kPlain)) {
    const bool quoted = ((c->dataFlags & render_data::kCsv) != 0 && run.exportCollection != nullptr) ||
                        (c->dataFlags & render_data::kFormulaLanguage) != 0;
    // A run ends with more than one final flush: the value closes once.
    if (quoted && run.valueStartPending == 0 && run.valueClosed == 0 && PendingLength(c) + 1 < OutputBufferSize(c)) {
      *run.outputPosition++ = '"';
      *run.outputPosition = '\0';
      run.valueClosed = 1;
    } else if (!quoted && (c->dataFlags & render_data::kIcs) != 0) {
      while (run.outputPosition > run.outputBuffer && run.outputPosition[-1] == '\0') --run.outputPosition;
    }
  }
  if (c->mimeMode != 0 && final == 0 && !WritesToFile(c) && (c->flags6 & rf6::kRenderBegin) == 0 &&
      run.exportCollection == nullptr)
    OpenPartFile(c);

  const std::uint32_t kept = run.keptLength < PendingLength(c) ? run.keptLength : PendingLength(c);
  std::string_view fresh(run.outputBuffer + kept, PendingLength(c) - kept);
  // The new text as it goes out: with its lines broken, or without the
  // unused break points of quoted-printable; as it stands otherwise.
  std::string text;
  bool rewritten = true;
  if (c->maxLineLength != 0) text = SplitOutputLines(c, fresh, c->maxLineLength);
  else if (QuotedPrintableOnly(c) && fresh.find('\0') != std::string_view::npos) text.assign(fresh), std::erase(text, '\0');
  else rewritten = false;
  if (!KeepsText(c, final)) {
    // Kept text goes out with the new text.
    const std::string all = std::string(run.outputBuffer, kept) + (rewritten ? text : std::string(fresh));
    const Status status = DeliverText(c, all);
    ClearPending(c);
    return status;
  }
  // Kept text stays where it is; only a rewritten new text is put back.
  const std::size_t length = kept + (rewritten ? text.size() : fresh.size());
  KeepGrowing(c, static_cast<std::uint32_t>(length + 1));
  const std::uint32_t size = OutputBufferSize(c);
  std::size_t n = length;
  if (n + 1 > size) {
    n = size - 1;
    run.overflow = 1;
  }
  if (rewritten && n > kept) std::memcpy(run.outputBuffer + kept, text.data(), n - kept);
  run.outputBuffer[n] = '\0';
  run.outputPosition = run.outputBuffer + n;
  run.keptLength = static_cast<std::uint32_t>(n);
  return 0;
}

namespace {

// Where a line may end without changing what the page says: after a blank
// that is not inside a quoted attribute value, or before the ">" that ends
// a tag (a tag may hold white space there). A break between two tags would
// add a visible space between inline elements; one inside a value would
// change the value.
struct MarkupPlace {
  bool inTag = false;
  char quote = 0;
  // Steps over `ch`; true when a line may end after it.
  bool step(char ch, char next) {
    if (quote != 0) {
      if (ch != quote) return false;
      quote = 0;
      return next == '>';
    }
    if (inTag) {
      if (ch == '"' || ch == '\'') quote = ch;
      else if (ch == '>') inTag = false;
      return ch == ' ' || (next == '>' && ch != '<' && ch != '/' && ch != '-' && ch != '?');
    }
    if (ch == '<') inTag = true;
    return ch == ' ';
  }
};

}  // namespace

std::string SplitOutputLines(const RenderContext* c, std::string_view text, std::uint32_t lineLength) {
  const bool qp = QuotedPrintableOnly(c);
  const bool file = WritesToFile(c);
  const bool json = JsonString(c);
  const std::string_view lineEnd = json ? (file ? "\\n" : "\\r\\n") : (file ? "\n" : "\r\n");
  std::string source(text);
  if (qp) std::erase(source, '\0');
  std::string out;
  out.reserve(source.size() + source.size() / 16 + 8);
  const std::size_t L = lineLength < 2 ? 70 : lineLength;
  MarkupPlace place;
  auto next = [&](std::size_t k) { return k + 1 < source.size() ? source[k + 1] : '\0'; };
  std::size_t s = 0;
  while (s < source.size()) {
    const std::size_t left = source.size() - s;
    const std::size_t lf = source.find('\n', s);
    if (lf != std::string::npos && lf - s < L) {  // a line that ends by itself
      for (std::size_t k = s; k <= lf; ++k) place.step(source[k], next(k));
      out.append(source, s, lf - s + 1);
      s = lf + 1;
      continue;
    }
    if (left <= (qp ? L - 1 : L)) {
      out.append(source, s, left);
      break;
    }
    std::size_t n;
    if (qp) {
      n = L - 1;  // room for the soft break's "="
      if (source[s + n - 1] == '=') n -= 1;
      else if (n > 2 && source[s + n - 2] == '=') n -= 2;
      out.append(source, s, n);
      out += '=';
      out += lineEnd;
    } else {
      // The last safe place within the limit, else the first one after it;
      // a text with none is left whole.
      n = 0;
      MarkupPlace at = place, kept = place;
      std::size_t k = s;
      for (; k < source.size() && (n == 0 || k - s < L); ++k) {
        if (at.step(source[k], next(k))) {
          if (k + 1 - s <= L || n == 0) {
            n = k + 1 - s;
            kept = at;
          }
          if (k + 1 - s >= L) break;
        }
      }
      if (n == 0) {
        out.append(source, s, left);
        break;
      }
      place = kept;
      out.append(source, s, n);
      if ((c->flags1 & rf1::kLf) != 0 && !json) out += '\0';
      else out += lineEnd;
    }
    s += n;
  }
  return out;
}

}  // namespace vorta
