#include "render/events/link_events.h"

#include "platform/core/log.h"
#include "platform/text/xlate.h"
#include "render/events/collection_link_events.h"
#include "richtext/chunk/object/chunk_events.h"
#include "richtext/chunk/object/rtchunk.h"

namespace vorta {

namespace {

std::string Answer(const KeldoRTChunk* chunk, int slot, bool* given = nullptr) {
  const char* text = chunk->eventRetStrings[slot - 1];
  if (given != nullptr) *given = text != nullptr;
  return text != nullptr ? std::string(text) : std::string();
}

}  // namespace

Status RaiseRunLinkData(RenderContext* c, const LinkQuery& q, LinkAnswer* a) {
  *a = LinkAnswer{};
  if (c->run.exportCollection != nullptr) {
    const Status s = RaiseCollectionQueryLinkData(c->run.exportCollection, q, a);
    if (s != 0) LogMessage(s, "Renderer: the collection's QueryLinkData event was not raised");
    return s;
  }
  auto* chunk = static_cast<KeldoRTChunk*>(c->run.eventChunk);
  if (chunk == nullptr) {
    LogMessage(lib::kMissing, "Renderer: no chunk to raise QueryLinkData on");
    return lib::kMissing;
  }
  RaiseQueryLinkData(chunk, q.text.c_str(), static_cast<std::uint16_t>(q.text.size()), q.linkType,
                     q.repIdOrUrl.c_str(), q.hasView ? q.viewUnid.c_str() : nullptr,
                     q.hasNote ? q.noteUnid.c_str() : nullptr, q.popupOrNull(), q.serverOrNull(), q.anchor.c_str());
  a->linkType = chunk->eventRetShort1;
  a->repIdOrUrl = Answer(chunk, 1, &a->hasRepIdOrUrl);
  a->viewUnid = Answer(chunk, 2);
  a->noteUnid = Answer(chunk, 3);
  return 0;
}

// The handler answers in the script's set: the path stays so for the file
// services, the URL goes into the page's text, which is in the platform's.
Status RaiseRunExportNames(RenderContext* c, const char* type, std::string* path, std::string* url) {
  const std::string asked = *url;
  Status s = 0;
  if (c->run.exportCollection != nullptr) {
    s = RaiseCollectionQueryExportNames(c->run.exportCollection, type, path, url);
    if (s != 0) LogMessage(s, "Renderer: the collection's QueryExportNames event was not raised");
  } else if (auto* chunk = static_cast<KeldoRTChunk*>(c->run.eventChunk); chunk != nullptr) {
    RaiseQueryExportNames(chunk, type, path->c_str(), url->c_str());
    if (const std::string p = Answer(chunk, 1); !p.empty()) *path = p;
    if (const std::string u = Answer(chunk, 2); !u.empty()) *url = u;
  }
  if (*url != asked) *url = ToPlatform(*url);
  return s;
}

}  // namespace vorta
