// "<[name]>" placeholders in the attachment markup that the renderer keeps
// for the end of a run: each stands for the base64 text of the named
// attachment of the note being rendered (as in "data:image/png;base64,<[x.png]>").
#pragma once

#include <cstddef>
#include <cstdio>
#include <string_view>

#include "platform/core/ids.h"
#include "platform/core/status.h"

namespace vorta {

struct KeldoSession;

constexpr std::size_t kPlaceholderNameMax = 254;

struct AttachmentPlaceholder {
  std::size_t start = 0;  // of the "<["
  std::size_t end = 0;    // just past the "]>"
  std::string_view name;
};

// The first "<[" at or after `from` whose next "]>" follows it with 1 to
// 254 characters between; false when there is none.
bool FindAttachmentPlaceholder(std::string_view text, std::size_t from, AttachmentPlaceholder* out);

// Where the text goes: the plain pieces through `text`; before each
// attachment `flush` (may be null) hands on what is pending.
struct PlaceholderOutput {
  Status (*text)(std::string_view piece, void* state) = nullptr;
  Status (*flush)(void* state) = nullptr;
  void* state = nullptr;
};

// Writes `markup`, each placeholder replaced by its attachment of `note` as
// base64 lines ending in LF: into `file` when it is open, else appended to
// the session's named text "ActOnText", extracted with `attachmentFlags`
// (null when none is set). Without `placeholders` the markup goes out as
// it is. A failing output ends the write with its status; an attachment
// that cannot be written is left out, the rest still goes, and the first
// such status is returned.
Status WriteAttachmentMarkup(KeldoSession* session, NoteHandle note, std::string_view markup, bool placeholders,
                             std::FILE* file, const void* attachmentFlags, const PlaceholderOutput& output);

}  // namespace vorta
