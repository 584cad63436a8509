/*
 * Writes GIF, JPEG and PNG graphics of an item, and its attachments' icons, into the archive of a
 * package. The graphics path walks a chunk created for the call and names each entry from the
 * document's id, the field name and the graphic's offset. The icon path leaves the work to the
 * item's default chunk and collects the manifest lines through a buffer lent to the session state.
 */
#include "export/epub/epub_pictures.h"

#include <algorithm>
#include <cstring>

#include "platform/text/ascii_case.h"
#include "richtext/chunk/object/chunk_ops.h"
#include "richtext/chunk/object/rtchunk.h"
#include "richtext/chunk/runner/chunk_session.h"
#include "richtext/item/object/rtitem.h"
#include "richtext/records/chain/hooks/chunk_hooks.h"
#include "richtext/records/para/unid_text.h"

namespace vorta {

namespace {

constexpr std::uint16_t kPropertyMax = 1024;

// The extension of a format the package can show, or null.
const char* GraphicExtension(const char* format) {
  if (AsciiEqualNoCase(format, "GIF")) return ".gif";
  if (AsciiEqualNoCase(format, "JPEG")) return ".jpg";
  if (AsciiEqualNoCase(format, "PNG")) return ".png";
  return nullptr;
}

}  // namespace

void WritePackageGraphics(KeldoRTItem* item, NoteHandle document, ZipStorage* zip, const std::string& folder,
                          std::vector<std::string>* entries) {
  KeldoRTChunk* chunk = CreateItemChunk(item, "Graphic 1");
  if (chunk == nullptr) return;
  if (ChunkExists(chunk)) {
    OriginatorId oid;
    NoteGetHeader(document, NoteMember::Originator, &oid);
    char unid[33] = {};
    FormatUnid(&oid.unid, unid);
    do {
      char format[kPropertyMax + 1] = {};
      KeldoRTChunk::GetPropertyText(chunk, "GraphicFormat", format, sizeof format);
      const char* extension = GraphicExtension(format);
      // In a do-while, continue still evaluates the condition, so a skipped format moves on to the
      // next graphic.
      if (extension == nullptr) continue;
      char offset[kPropertyMax + 1] = {};
      KeldoRTChunk::GetPropertyText(chunk, "GraphicOffset", offset, sizeof offset);
      std::string name = std::string(unid) + "-" + (item->fieldName != nullptr ? item->fieldName : "") + offset;
      // Nothing of the name may lead out of the folder.
      std::replace(name.begin(), name.end(), '.', '_');
      // The name is cleaned before the folder and extension are joined on, so their own slash and
      // dot survive; a field "Body.1" contributes "Body_1".
      std::replace(name.begin(), name.end(), '/', '_');
      std::replace(name.begin(), name.end(), '\\', '_');
      name = folder + name + extension;
      if (WriteChunkGraphicToPackage(chunk, zip, name.c_str()) == 0) entries->push_back(std::move(name));
    } while (KeldoRTChunk::GetNextTarget(chunk, 1));
  }
  chunk->Destroy(1);
}

std::string WritePackageAttachmentIcons(KeldoRTItem* item, ZipStorage* zip, const std::string& page) {
  ChunkSessionState* state = ChunkSessionOf(static_cast<ItemBase*>(item)->session);
  if (state == nullptr || item->defaultChunk == nullptr) return {};
  // Each page has the whole room for its lines, so that no page is left
  // with pictures it refers to and the package lacks.
  std::vector<char> lines(kManifestSize, '\0');
  state->packageManifest = lines.data();
  PrepareChunkEpubPage(item->defaultChunk, zip, page.c_str());
  // The session state outlives this call but the buffer doesn't, so the pointer is taken back
  // before returning.
  state->packageManifest = nullptr;
  // The bounded length keeps the read inside the buffer even if no NUL is left in it.
  return std::string(lines.data(), strnlen(lines.data(), lines.size()));
}

}  // namespace vorta
