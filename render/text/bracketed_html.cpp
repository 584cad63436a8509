/*
 * Writes a text run of the form "[<...]" as raw HTML and moves the run on to the next record.
 * During a collection export, a run that starts with a database or note marker first changes the
 * run's current note, provided the installed check accepts the handle; the marker's own text is
 * still emitted. A database marker opens a note here, so MarkerState keeps that fact and the note
 * the run had before, and EndMarkedNote later closes the one and restores the other.
 */
#include "render/text/bracketed_html.h"

#include <cctype>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "files/codecs/base64.h"
#include "files/disk/disk_dirs.h"
#include "files/disk/image_file.h"
#include "foundation/base/logging.h"
#include "platform/core/log.h"
#include "platform/store/core/note.h"
#include "render/base/records.h"
#include "render/base/output_text.h"
#include "render/base/render_work.h"

namespace vorta {
namespace {

// Both pointers start as null, and a null pointer refuses its kind of marker, so no note is
// switched until InstallCollectionHandleCheck has run.
CollectionHandleCheck g_check;

constexpr std::size_t kWorkTextSize = 4096;  // the longest inner text a marker is read from
constexpr char kDbMarker[] = "<!--$hDB=";
constexpr char kNoteMarker[] = "<!--$hNote=";

// Reads the leading digits and stops at the first other character, so "57$unid=" gives 57. No
// digits, or a value above 4294967295, gives 0, which both callers take as no handle.
std::uint32_t Decimal(std::string_view text) {
  std::uint64_t n = 0;
  for (char ch : text) {
    if (ch < '0' || ch > '9') break;
    n = n * 10 + static_cast<unsigned>(ch - '0');
    if (n > 0xFFFFFFFFu) return 0;
  }
  return static_cast<std::uint32_t>(n);
}

// The 32 hexadecimal digits of a universal id; false when they are not all there.
bool ReadUnid(std::string_view digits, Unid* unid) {
  if (digits.size() < 32) return false;
  // Digits fill the words in swapped pairs: the first eight go to w[1], the next eight to w[0],
  // then w[3] and w[2].
  static constexpr int kWord[4] = {1, 0, 3, 2};
  for (int group = 0; group < 4; ++group) {
    std::uint32_t v = 0;
    for (int i = 0; i < 8; ++i) {
      const char ch = digits[group * 8 + i];
      if (!std::isxdigit(static_cast<unsigned char>(ch))) return false;
      v = v << 4 | static_cast<std::uint32_t>(std::isdigit(static_cast<unsigned char>(ch)) ? ch - '0' : (ch | 0x20) - 'a' + 10);
    }
    unid->w[kWord[group]] = v;
  }
  return true;
}

Status SaveCapsuleImage(RenderContext* c, MarkerState& m) {
  std::vector<std::uint8_t> bytes(2048);
  const std::uint32_t n = Base64Decode(kCapsuleNavBar, bytes.data(), static_cast<std::uint32_t>(std::strlen(kCapsuleNavBar)),
                                       static_cast<std::uint32_t>(bytes.size()));
  const bool ownDirectory = c->imageDirectory != nullptr && c->imageDirectory[0] != '\0';
  const char* directory = ownDirectory ? c->imageDirectory : c->basePath;
  if (ownDirectory && m.directoryMade == 0 && CreateDirectoryPath(directory) != 0) m.directoryMade = 1;
  const std::string path = std::string(directory) + "\\capsulenavbar.jpg";
  if (GetDebugLevel(c->run.session) > 0) LogMessage(0, "DBG: Saving image to '%s'", path.c_str());
  const Status s = WriteBytesToFile(path.c_str(), bytes.data(), n);
  // Saved once per run: a failure is reported, not tried again.
  m.capsuleSaved = 1;
  if (s != 0) LogMessage(s, "Renderer: capsule image not saved to '%s'", path.c_str());
  return s;
}

// A database marker: "<!--$hDB=<handle>$unid=<32 digits>...".
Status SwitchToMarkedNote(RenderContext* c, RenderWork* w, std::string_view inner) {
  MarkerState& m = w->markers;
  // The search starts at 9, just past the marker text, because the marker itself contains a '$'.
  const std::size_t cut = inner.find('$', 9);
  if (cut == std::string_view::npos || inner.substr(cut, 6) != "$unid=") return 0;
  Unid unid;
  if (!ReadUnid(inner.substr(cut + 6), &unid)) return 0;
  const DbHandle db = Decimal(inner.substr(9));
  if (db == 0 || g_check.openedDatabase == nullptr || !g_check.openedDatabase(c->run.exportCollection, db)) return 0;
  // The checks are done, so from here on state may change. The run's own note is remembered only
  // while no marked note is open; a second marker would otherwise store the first marker's note as
  // the run's.
  if (m.noteOpen == 0) m.runNote = c->run.currentNote;
  if (m.noteOpen != 0) NoteClose(c->run.currentNote);
  // Cleared before the open: the old handle is closed, and if the open fails EndMarkedNote must
  // find nothing left to close.
  c->run.currentNote = 0;
  m.noteOpen = 0;
  m.database = db;
  NoteHandle note = 0;
  const Status s = NoteOpenByUnid(db, unid, 0, &note);
  if (s != 0) {
    c->run.currentNote = m.runNote;
    return s;
  }
  c->run.currentNote = note;
  m.noteOpen = 1;
  if (m.capsuleSaved == 0 && c->mimeMode == 0) return SaveCapsuleImage(c, m);
  return 0;
}

}  // namespace

void InstallCollectionHandleCheck(const CollectionHandleCheck& check) { g_check = check; }

void EndMarkedNote(RenderContext* c) {
  RenderWork* w = c->run.work;
  if (w == nullptr || w->markers.noteOpen == 0) return;
  NoteClose(c->run.currentNote);
  // Read back before the state is reset, since runNote is part of it.
  c->run.currentNote = w->markers.runNote;
  w->markers = MarkerState{};
}

Status RenderBracketedHtml(RenderContext* c) {
  RenderWork* w = RunWork(c);
  RecordNode*& cur = c->run.currentRecord;
  if (w == nullptr || cur == nullptr) return kRenderNoMemory;
  const std::string_view text = RunText(cur);
  if (cur->length <= 12 || text.size() < 3 || text[0] != '[' || text[1] != '<' || text.back() != ']') return kRenderFailed;
  const std::string_view inner = text.substr(1, text.size() - 2);
  Status status = 0;
  // Markers switch notes only in the export of a collection, and only to
  // handles that collection opened: a forged handle is plain HTML.
  if (c->run.exportCollection != nullptr) {
    // Only the marker test is bounded; the whole inner text is emitted below.
    const std::string_view bounded = inner.substr(0, kWorkTextSize - 1);
    if (cur->length > 43 && bounded.starts_with(kDbMarker)) {
      status = SwitchToMarkedNote(c, w, bounded);
    } else if (cur->length > 24 && bounded.starts_with(kNoteMarker)) {
      const NoteHandle note = Decimal(bounded.substr(sizeof kNoteMarker - 1));
      if (note != 0 && g_check.openedNote != nullptr && g_check.openedNote(c->run.exportCollection, note)) {
        if (w->markers.noteOpen == 0) w->markers.runNote = c->run.currentNote;
        c->run.currentNote = note;
      }
    }
  }
  std::string raw(inner);
  for (char& ch : raw)
    if (ch == '\0') ch = ' ';
  Emit(c, raw);
  cur = cur->next;
  return status;
}

}  // namespace vorta
