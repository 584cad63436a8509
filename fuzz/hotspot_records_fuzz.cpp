// Hotspots and doclinks in rich text as a document may hold them: the
// input's first two bytes choose the rendering options (link forms,
// attachment handling, sections, icons), the rest is a run of memory-form
// records (signature word, body length word, body) that the renderer walks
// with its hotspots, targets, events, doclinks and attachments.
#include <cstdlib>
#include <string>

#include "files/attach/attachments.h"
#include "fuzz/render_records.h"
#include "platform/store/core/db.h"
#include "platform/store/core/note.h"
#include "render/install.h"

using namespace vorta;

namespace {

struct Store {
  DbHandle db = 0;
  NoteHandle note = 0;
};

// A database and a note with one attachment, for the attachment modes.
const Store& TheStore() {
  static Store s = [] {
    fuzz::DataDirectory();
    Store made;
    if (DbCreate("hotspots.rzd", "Fuzz") != 0 || DbOpen("hotspots.rzd", &made.db) != 0 ||
        NoteCreate(made.db, &made.note) != 0 || AttachBufferAsFile(made.db, made.note, "a.txt", "abc", 3) != 0)
      std::abort();
    std::atexit([] { DbCloseAll(); });
    return made;
  }();
  return s;
}

}  // namespace

// Set-up before the first input, so that it never counts as a leak of one.
extern "C" int LLVMFuzzerInitialize(int* /*argc*/, char*** /*argv*/) {
  fuzz::Session();
  TheStore();
  fuzz::Sink();
  InstallRenderer();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const fuzz::InputScope scope;
  if (size < 2) return 0;
  const std::uint8_t flags = data[0];
  static const char* const kModes[] = {"", "AttachmentHandling=DISK", "AttachmentHandling=NAME",
                                       "AttachmentHandling=REF"};
  std::string options = kModes[data[1] & 3];
  options += " AttachmentDirectory=" + fuzz::DataDirectory() + "/attachments";
  options += " ImageDirectory=" + fuzz::DataDirectory() + "/images";
  if ((data[1] & 0x04) != 0) options += " UseAttachCaption=Figure";
  if ((data[1] & 0x08) != 0) options += " ImageAttachmentsAtBottom=Yes AttachmentMD5AsName=Yes";
  if ((data[1] & 0x10) != 0) options += " SuppressAttachments=Yes";
  if ((data[1] & 0x20) != 0) options += " AttachmentUNIDAsFolder=Yes";
  if ((flags & 0x01) != 0) options += " ResolveWiki=//wiki/";
  if ((flags & 0x02) != 0) options += " UseJavaScript=Yes";
  if ((flags & 0x04) != 0) options += " PlimLinks=Yes";
  if ((flags & 0x08) != 0) options += " PlimLinksSections=Yes SectionsInCSS=Yes";
  if ((flags & 0x10) != 0) options += " URLEncodeFilenames=Yes DisableDoclinks=Yes";
  if ((flags & 0x20) != 0) options += " LocalZuzuduSymbols=Yes DataImages=2000";
  if ((flags & 0x40) != 0) options += " WAICompliant=Yes DoclinksRelative=Yes";

  fuzz::RecordChain chain;
  fuzz::CutRecords(data, size, 2, &chain);
  const Store& store = TheStore();
  fuzz::RenderRecords(chain, options, store.db, store.note, [&](RenderContext& c) {
    if ((flags & 0x80) != 0) c.mimeMode = 1;
  });
  return 0;
}
