/*
 * Turns the text collected during the walk into output in one pass. Plain stretches go through
 * Emit, and a placeholder hands its name to the attachment writer, which sends base64 straight to
 * the output file or, without one, to a named text of the session. A failing attachment doesn't
 * stop the pass; its status is remembered and returned at the end.
 */
#include "render/loop/deferred_attachments.h"

#include <string>
#include <string_view>

#include "files/attach/attach_base64.h"
#include "render/base/output_text.h"
#include "render/base/render_work.h"

namespace vorta {
namespace {

constexpr std::size_t kAttachmentNameLimit = 254;
constexpr std::uint16_t kBase64Mode = 1;

Status WriteAttachment(RenderContext* c, const std::string& name) {
  // The attachment bypasses the output buffer, so pending text is delivered first to keep the
  // order.
  if (c->run.outputCapacity > 0) RunOutputProtocol(c, 0);
  std::uint32_t count = 0;
  if (c->run.outputFile != nullptr)
    return AttachmentToBase64(c->run.session, c->run.currentNote, nullptr, 0, name.c_str(), nullptr,
                              c->run.outputFile, kBase64Mode, &count);
  return AttachmentToBase64NamedText(c->run.session, c->run.currentNote, "ActOnText", name.c_str(), nullptr,
                                     kBase64Mode, &count);
}

}  // namespace

Status WriteDeferredAttachments(RenderContext* c) {
  RenderWork* w = RunWork(c);
  if (w == nullptr) return kRenderNoMemory;
  const std::string text = std::move(w->deferredAttachments);
  w->deferredAttachments.clear();
  Status first = 0;
  std::string_view rest = text;
  while (!rest.empty()) {
    const std::size_t open = w->attachmentPlaceholders != 0 ? rest.find("<[") : std::string_view::npos;
    const std::size_t close = open == std::string_view::npos ? open : rest.find("]>", open + 2);
    // "<[a.gif]>" at the start gives open 0, close 7 and length 5; "<[]>" gives 0 and stays text.
    const std::size_t length = close == std::string_view::npos ? 0 : close - open - 2;
    if (length < 1 || length > kAttachmentNameLimit) {
      // No placeholder starts here: the text up to the next "<[" (or all of
      // it) is copied as it is.
      const std::size_t next = open == std::string_view::npos ? rest.size() : open + 2;
      Emit(c, rest.substr(0, next));
      rest.remove_prefix(next);
      continue;
    }
    Emit(c, rest.substr(0, open));
    const Status s = WriteAttachment(c, std::string(rest.substr(open + 2, length)));
    if (s != 0 && first == 0) first = s;
    rest.remove_prefix(close + 2);
  }
  return first;
}

}  // namespace vorta
