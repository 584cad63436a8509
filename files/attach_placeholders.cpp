// Attachment markup with its placeholders filled in.
#include "files/attach_placeholders.h"

#include <cstring>

#include "files/attach_base64.h"
#include "files/base64.h"
#include "files/files_status.h"
#include "foundation/base/named_buffers.h"

namespace vorta {

bool FindAttachmentPlaceholder(std::string_view text, std::size_t from, AttachmentPlaceholder* out) {
  for (std::size_t at = text.find("<[", from); at != std::string_view::npos; at = text.find("<[", at + 1)) {
    const std::size_t close = text.find("]>", at + 2);
    // With no "]>" left ahead, no later "<[" can be closed either.
    if (close == std::string_view::npos) return false;
    // In "a<[x.png]>" at is 1 and close is 8, so the length is 5 and end is 10. An empty or too
    // long name is passed over and the search goes on one character later.
    const std::size_t length = close - (at + 2);
    if (length >= 1 && length <= kPlaceholderNameMax) {
      out->start = at;
      out->end = close + 2;
      out->name = text.substr(at + 2, length);
      return true;
    }
  }
  return false;
}

Status WriteAttachmentMarkup(KeldoSession* session, NoteHandle note, std::string_view markup, bool placeholders,
                             std::FILE* file, const void* attachmentFlags, const PlaceholderOutput& output) {
  if (output.text == nullptr) return files_status::kBadArgument;
  Status first = st::kOk;
  std::size_t done = 0;
  AttachmentPlaceholder p;
  while (placeholders && FindAttachmentPlaceholder(markup, done, &p)) {
    if (p.start > done) {
      if (const Status s = output.text(markup.substr(done, p.start - done), output.state); s != st::kOk) return s;
    }
    if (output.flush != nullptr) {
      // Sent before the attachment, since that goes straight to the file or named text and would
      // otherwise land ahead of pending markup.
      if (const Status s = output.flush(output.state); s != st::kOk) return s;
    }
    char name[kPlaceholderNameMax + 1];
    // The view has no NUL of its own; the finder's limit of 254 keeps the copy and its NUL within
    // the array.
    std::memcpy(name, p.name.data(), p.name.size());
    name[p.name.size()] = '\0';
    std::uint32_t count = 0;
    const Status s = file != nullptr
                         ? AttachmentToBase64(session, note, nullptr, 0, name, nullptr, file, base64_mode::kLf, &count)
                         : AttachmentToBase64NamedText(session, note, kActOnTextBuffer, name, attachmentFlags,
                                                       base64_mode::kLf, &count);
    if (s != st::kOk && first == st::kOk) first = s;
    done = p.end;
  }
  // What follows the last placeholder, or all the markup when placeholders are off.
  if (done < markup.size()) {
    if (const Status s = output.text(markup.substr(done), output.state); s != st::kOk) return s;
  }
  return first;
}

}  // namespace vorta
