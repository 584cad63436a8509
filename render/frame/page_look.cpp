/*
 * Works out how a page looks from items stored in its note: the paper colour, the background
 * picture, and whether the text uses foreign scripts. Colours are read from locked item values,
 * with white as the fallback. The background comes from the note or else from its form, through a
 * temporary rich-text item whose first graphic ends up as a resource reference, a data URI or a
 * part name. Small owner types release the form note and the temporary item on each return. The
 * script test stands apart and just samples the text runs of an item.
 */
#include "render/frame/page_look.h"

#include <cstdio>
#include <cstring>
#include <initializer_list>
#include <new>
#include <string>
#include <span>
#include <string_view>
#include <vector>

#include "foundation/base/le_bytes.h"
#include "foundation/data/database.h"
#include "foundation/elements/colors/palette_table.h"
#include "platform/ods/ods.h"
#include "platform/store/core/db.h"
#include "platform/store/core/item.h"
#include "platform/store/core/note.h"
#include "platform/store/lookup/design.h"
#include "platform/text/ascii_case.h"
#include "render/images/resource_reference.h"
#include "render/text/char_html.h"
#include "richtext/chunk/object/rtchunk.h"
#include "richtext/item/object/rtitem.h"
#include "richtext/item/object/rtitemi.h"
#include "richtext/records/chain/core/item_state.h"
#include "richtext/records/chain/core/record_chain.h"
#include "richtext/records/chain/core/signatures.h"
#include "script/rendering/render_reader.h"
#include "script/session/design_create.h"
#include "script/session/rsx_base.h"
#include "script/session/rsxsess.h"

namespace vorta {
namespace {

// Colour values keep red in the lowest byte and blue in the third, the reverse of the order in a
// CSS colour. White reads the same both ways.
constexpr std::uint32_t kWhite = 0xFFFFFF;

// The paper colour as a value; false when the note names none.
bool ReadPaperColor(NoteHandle note, std::uint32_t* rgb) {
  BlockId value;
  std::uint32_t length = 0;
  if (note == 0) return false;
  // The extended item takes precedence. If it exists but cannot be read, the result is false and
  // the older item is not tried.
  if (ItemInfo(note, "$PaperColorEx", 13, nullptr, nullptr, &value, &length) == 0) {
    const auto* data = static_cast<const std::uint8_t*>(ValueLock(value));
    if (data == nullptr || length < 2) {
      if (data != nullptr) ValueUnlock(value);
      return false;
    }
    // The eight spare bytes make sure that host[4] to host[6] exist whatever size the structure
    // reports. The length test above keeps `length - 2` from wrapping around.
    std::vector<std::uint8_t> host(OdsMemSize(ods::kColor) + 8);
    std::span<const std::uint8_t> stored(data + 2, length - 2);
    const Status s = OdsReadBounded(stored, ods::kColor, host.data(), 1);
    ValueUnlock(value);
    if (s != 0) return false;
    *rgb = host[4] | (host[5] << 8) | (host[6] << 16);
    return true;
  }
  std::uint16_t type = 0;
  if (ItemInfo(note, "$PaperColor", 11, nullptr, &type, &value, &length) != 0) return false;
  // Index 1 stands for no colour here, so a value that cannot be locked or is too short ends in
  // false below.
  std::uint16_t index = 1;
  if (const auto* data = static_cast<const std::uint8_t*>(ValueLock(value))) {
    if (type == item_type::kNumber && length >= 10) {
      // A number takes 2 + 8 = 10 bytes. The range is checked before the conversion, because
      // converting a double outside the target range is undefined; a NaN fails the test as well. A
      // fraction is cut off, so 2.9 gives 2.
      const double number = GetF64(data, 2);
      if (number >= 0 && number < 65536) index = static_cast<std::uint16_t>(number);
    } else if (length >= 4) {
      index = GetU16(data, 2);
    }
    ValueUnlock(value);
  }
  if (index == 1 || index >= kPaletteSize) return false;
  *rgb = kColorPalette[index];
  return true;
}

// The order of the list is the order of preference. The result is the pointer from the list
// itself, not text from the note, so it stays valid as long as the caller's literals.
const char* FirstItem(NoteHandle note, std::initializer_list<const char*> names) {
  for (const char* name : names)
    if (ItemInfo(note, name, static_cast<std::uint16_t>(std::strlen(name)), nullptr, nullptr, nullptr, nullptr) == 0)
      return name;
  return nullptr;
}

constexpr std::uint16_t kPropertyTextSize = 132;
constexpr std::uint16_t kInlineEncodedLimit = 48000;
constexpr std::uint16_t kMimeEncodedLimit = 64381;

// The form note, closed on every road out.
struct FormNote {
  // Stays 0 unless NoteOpen fills it, so the destructor does nothing when the note has a
  // background of its own.
  NoteHandle handle = 0;
  ~FormNote() {
    if (handle != 0) NoteClose(handle);
  }
};

// A rich-text item over one item of a note for one call; its end takes the
// chunks over it along.
class TemporaryItem {
 public:
  TemporaryItem() = default;
  // Copying is ruled out because two owners would destroy the same item twice.
  TemporaryItem(const TemporaryItem&) = delete;
  TemporaryItem& operator=(const TemporaryItem&) = delete;
  ~TemporaryItem() {
    // The item sits in memory from RsxNewWithSession, so it is ended through Destroy and not with
    // a plain delete.
    if (item_ != nullptr) item_->Destroy(1);
  }
  // A chunk over the whole item, or null when it cannot be connected.
  KeldoRTChunk* Open(KeldoSession* session, NoteHandle note, const char* name) {
    void* memory = RsxNewWithSession(SessionContext(session), sizeof(KeldoRTItem));
    if (memory == nullptr) return nullptr;
    // The pointer is stored before the checks, so the destructor also ends an item that failed to
    // construct or connect. Call Open once per object; a second call would lose the first item.
    item_ = new (memory) KeldoRTItem(session, nullptr);
    if (item_->constructionStatus() != 0 || ConnectItemToNote(item_, note, name, 0) != 0 || item_->isConnected == 0)
      return nullptr;
    return NewItemChunk(item_, "Everything");
  }
  const ItemBase* item() const { return item_; }

 private:
  KeldoRTItem* item_ = nullptr;
};

// A resource reference goes into a quoted style attribute: one that could
// leave it is not used.
bool SafeReference(const char* text) {
  // The reference is written unquoted inside url( ) within a single-quoted attribute, which is why
  // parentheses and backslashes are refused along with quotes. An empty text is refused too.
  for (const char* p = text; *p != '\0'; ++p) {
    const auto b = static_cast<unsigned char>(*p);
    if (b < 0x20 || std::strchr("'\"<>&()\\;", *p) != nullptr) return false;
  }
  return *text != '\0';
}

// The item's first reference of the image resource `name`, or null.
const RecordNode* ReferenceNamed(const ItemBase* item, std::string_view name) {
  if (item == nullptr || item->state == nullptr || item->state->records == nullptr) return nullptr;
  for (const RecordNode* r = item->state->records->firstRecord; r != nullptr; r = r->next) {
    if (!IsImageResourceReference(r)) continue;
    const ResourceReference ref = ReadResourceReference(r);
    // Names given by a formula are passed over, as the stored text is then not the name. The
    // comparison is exact and covers the whole name, including any part after a bar.
    if ((ref.flags & kReferenceNameIsFormula) == 0 && ref.name == name) return r;
  }
  return nullptr;
}

// Whether the referenced image resource exists: in the database the
// reference names, else in `own`. The name ends at its first "|".
bool ResourceFound(KeldoSession* session, const RecordNode* record, DbHandle own) {
  const DesignKindInfo* kind = FindDesignKind("Image Resource");
  if (record == nullptr || kind == nullptr) return false;
  const ResourceReference ref = ReadResourceReference(record);
  // "logo.gif|logo" is looked up as "logo.gif"; a name without a bar is kept whole. A name that
  // starts with a bar leaves nothing to look up and counts as not found.
  const std::string_view name = ref.name.substr(0, ref.name.find('|'));
  if (name.empty()) return false;
  const std::string database = ResourceDatabaseName(session, ref);
  DbHandle db = own;
  if (!database.empty()) {
    const std::string server(ref.server);
    if (OpenDatabaseByName(session, server.c_str(), database.c_str(), &db) != 0) return false;
  }
  NoteId id = 0;
  const bool found = DesignLookup(db, name, kind->noteClass, kind->pattern, &id) == 0;
  // Only a database opened here is closed; `own` belongs to the caller.
  if (db != own) DbClose(db);
  return found;
}

}  // namespace

void GetPaperColor(NoteHandle note, char* out) {
  if (out == nullptr) return;
  std::uint32_t rgb = kWhite;
  // The result can be ignored because ReadPaperColor writes the colour only when it succeeds, so
  // white stays otherwise. The low byte is printed first: 0xCCEEFF becomes "#ffeecc".
  ReadPaperColor(note, &rgb);
  std::snprintf(out, kPaperColorTextSize, "#%02x%02x%02x", rgb & 0xFF, (rgb >> 8) & 0xFF, (rgb >> 16) & 0xFF);
}

// The number has red in its low byte, so it cannot be printed directly as a CSS colour.
std::uint32_t GetPaperColorRgb(NoteHandle note) {
  std::uint32_t rgb = kWhite;
  ReadPaperColor(note, &rgb);
  return rgb;
}

// Returns 1 with the text for a CSS url in `out`, or 0 when there is no usable picture. Once the
// arguments have passed, `out` is an empty string on each 0 return, since text is copied in just
// before a 1 is returned.
std::uint32_t GetDocumentBackground(KeldoSession* session, NoteHandle note, NoteId formId, RenderContext* c,
                                    char* out, std::size_t capacity) {
  if (session == nullptr || note == 0 || out == nullptr || capacity == 0) return 0;
  out[0] = '\0';
  FormNote form;
  NoteHandle owner = note;
  const char* name = FirstItem(note, {"$BackgroundBody", "$BackgroundR5", "$Background"});
  if (name == nullptr) {
    // The form is opened only when the note has no background item. `owner` then switches to the
    // form, so that the item, and the database for the resource lookup, come from the same note.
    if (formId == 0 || NoteOpen(NoteGetDb(note), formId, 0, &form.handle) != 0) return 0;
    name = FirstItem(form.handle, {"$BackgroundR5", "$Background"});
    if (name == nullptr) return 0;
    owner = form.handle;
  }
  // Declared after `form` on purpose: it is destroyed first, while the form note its item is
  // connected to is still open.
  TemporaryItem temporary;
  KeldoRTChunk* chunk = temporary.Open(session, owner, name);
  if (chunk == nullptr || KeldoRTChunk::GetCount(chunk, "Graphic") < 1) return 0;
  // The resource's reference is read before the bitmaps are converted: the
  // conversion leaves the pictures without their item positions.
  char reference[kPropertyTextSize] = {};
  if (KeldoRTChunk::DefineChunk(chunk, nullptr, "Graphic 1") == nullptr) return 0;
  KeldoRTChunk::GetPropertyText(chunk, "GraphicOffset", reference, sizeof reference);
  const bool referenceRead = chunk->status == 0 && reference[0] != '\0' &&
                             ResourceFound(session, ReferenceNamed(temporary.item(), reference), NoteGetDb(owner));
  KeldoRTChunk::ConvertBitmaps(chunk, "");
  // The chunk is set to the first graphic again after the conversion, so that format and data are
  // those of the converted picture.
  if (KeldoRTChunk::DefineChunk(chunk, nullptr, "Graphic 1") == nullptr) return 0;
  char format[kPropertyTextSize] = {};
  KeldoRTChunk::GetPropertyText(chunk, "GraphicFormat", format, sizeof format);
  if (AsciiContainsNoCase(format, "Image Resource")) {
    // A resource is used only if its name is fixed, the lookup above found it, and the text fits
    // together with its terminator.
    if (AsciiContainsNoCase(format, "formula") || !referenceRead || !SafeReference(reference) ||
        std::strlen(reference) >= capacity)
      return 0;
    std::memcpy(out, reference, std::strlen(reference) + 1);
    return 1;
  }
  const char* type = AsciiEqualNoCase(format, "JPEG") ? "jpeg" : AsciiEqualNoCase(format, "GIF") ? "gif"
                     : AsciiEqualNoCase(format, "PNG") ? "png" : nullptr;
  if (type == nullptr) return 0;
  // Only a picture from the note itself can become a MIME part, because its data is stored in that
  // note. A picture from the form is written inline even in MIME mode.
  const bool mime = c != nullptr && c->mimeMode != 0 && owner == note;
  // A MIME part's picture in lines, an inline one in one line.
  const char* encoded = mime ? KeldoRTChunk::GetEncodedValue(chunk, kMimeEncodedLimit, 1, 0)
                             : KeldoRTChunk::GetEncodedValue(chunk, kInlineEncodedLimit, 0, 0);
  if (encoded == nullptr) return 0;
  std::string uri = "data:image/";
  uri.append(type).append(";base64,").append(encoded);
  if (mime) {
    // The page names the picture by its part; the part's data stays with the note.
    constexpr std::string_view kPart = "cid:_background_image";
    if (ItemSetText(note, "$$BackgroundUsed", uri) != 0 || kPart.size() >= capacity) return 0;
    std::memcpy(out, kPart.data(), kPart.size());
    out[kPart.size()] = '\0';
    return 1;
  }
  // The whole URI must fit with its terminator; a cut picture would be useless, so a longer one
  // gives no background at all.
  if (uri.size() >= capacity) return 0;
  std::memcpy(out, uri.c_str(), uri.size() + 1);
  return 1;
}

// Samples at most 50 runs that have text, and in each the bytes from offset 8 up to 200. It
// returns 1 at the 101st matching character or at the fifth run that contains one, or at the very
// first match with `stopAtFirst`. Four runs with 25 matches each make 100 characters in 4 runs and
// still give 0.
std::uint32_t HasForeignScriptText(const ItemBase* item, bool stopAtFirst) {
  if (item == nullptr || item->defaultChunk == nullptr || item->state == nullptr || item->state->records == nullptr)
    return 0;
  constexpr int kRunLimit = 50;
  constexpr std::uint32_t kPositionLimit = 200;
  std::uint32_t characters = 0, records = 0;
  int runs = 0;
  for (const RecordNode* r = item->state->records->firstRecord; r != nullptr && runs < kRunLimit; r = r->next) {
    if (!IsTextRunSignature(r->signature) || r->length <= 8 || r->data == nullptr) continue;
    ++runs;
    bool counted = false;
    for (std::uint32_t at = 8; at < r->length && at < kPositionLimit;) {
      const std::string_view rest(reinterpret_cast<const char*>(r->data) + at, r->length - at);
      const std::uint32_t n = PlatformCharLength(rest);
      const auto lead = static_cast<std::uint8_t>(rest[0]);
      if (n >= 2 && lead >= 4 && lead != 0x14) {
        if (stopAtFirst) return 1;
        counted = true;
        if (++characters > 100) return 1;
      }
      // A reported length of 0 still moves on by one byte, so the loop always ends.
      at += n >= 2 ? n : 1;
    }
    // A run adds one to `records` however many matches it holds.
    if (counted && ++records > 4) return 1;
  }
  return 0;
}

}  // namespace vorta
