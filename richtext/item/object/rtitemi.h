// Services of the item class for the rest of the library: opening the note
// an item works on, connecting an item to a note item, and writing the
// item's records back (commit, note update, the blank rich-text item).
//
// Statuses are 16-bit: 0 success, else a platform or library status. The
// connect services record script errors in the item's errorToRaise; only
// the item's method dispatcher raises them.
#pragma once

#include <cstdint>

#include "platform/core/ids.h"
#include "foundation/base/status.h"

namespace vorta {

class KeldoRTItem;
struct RsxMethodCall;

constexpr std::size_t kItemTextLimit = 256;  // server, path and field name of the service connects
constexpr std::uint16_t kConvertedTextLimit = 64830;  // text of a value converted to rich text

// Id text of a script: a note id (hexadecimal, an optional "NT" prefix, or
// "N" + 17 characters), or a 32-digit universal id.
enum class IdTextKind : std::uint8_t { NoteId, Unid, Refused };
IdTextKind ReadIdText(const char* text, NoteId* noteId, Unid* unid);

// Opening by database and id. Results: lastStatus when non-zero, else lib::kInvalid
// when a script error was recorded, else 0.
Status ConnectToNoteById(KeldoRTItem* item, const char* server, const char* path, NoteId noteId,
                         const char* fieldName, std::uint16_t create);
Status ConnectToNoteByUnid(KeldoRTItem* item, const char* server, const char* path, const Unid* unid,
                           const char* fieldName, std::uint16_t create);
Status ConnectToNoteByIdText(KeldoRTItem* item, const char* server, const char* path, const char* idText,
                             const char* fieldName, std::uint16_t create);
Status CreateItemAtNoteById(KeldoRTItem* item, const char* server, const char* path, NoteId noteId,
                            const char* fieldName, std::uint16_t replace);
Status CreateItemAtNoteByUnid(KeldoRTItem* item, const char* server, const char* path, const Unid* unid,
                              const char* fieldName, std::uint16_t replace);
Status CreateItemAtNoteByIdText(KeldoRTItem* item, const char* server, const char* path,
                                const char* idText, const char* fieldName, std::uint16_t replace);
Status OpenItemNoteById(KeldoRTItem* item, const char* server, const char* path, NoteId noteId,
                        const char* fieldName);
Status OpenItemNoteByUnid(KeldoRTItem* item, const char* server, const char* path, const Unid* unid,
                          const char* fieldName);
Status OpenItemNoteByIdText(KeldoRTItem* item, const char* server, const char* path, const char* idText,
                            const char* fieldName);

// Connecting by a note handle the caller keeps (the item never closes it).
Status ConnectItemToNote(KeldoRTItem* item, NoteHandle note, const char* fieldName, std::uint16_t create);
Status ConnectOrCreateRichTextItem(KeldoRTItem* item, NoteHandle note, const char* fieldName,
                                   std::uint16_t replace);
Status ConnectMimeItem(KeldoRTItem* item, NoteHandle note, const char* fieldName);
// Connects to the field of the note that `source` (possibly the item
// itself) holds open: rich text as it is, MIME converted, any other value
// replaced by a rich-text item holding its text (list entries joined by
// ","). The outcome is in isConnected and lastStatus (259 without a note;
// a value longer than kConvertedTextLimit bytes of text is not converted).
void ConnectItemRichTextOrMime(KeldoRTItem* item, KeldoRTItem* source, const char* fieldName);
// After the item's note was rewritten underneath it: a new default chunk,
// and the field made blank when it is gone (left disconnected when that
// cannot be done).
void ReconnectItem(KeldoRTItem* item);

// An existing item the script names: true for rich text, and for MIME,
// which is left unconverted (the item's container becomes MIME); any other
// kind is refused with a message, since the records written back would
// replace its value.
bool TakeExistingItemKind(KeldoRTItem* item);
// An item connected in MIME form made rich text in place from its message,
// for the chunk operations that work on its rich text (rendering and the
// item's text read a copy, MimeAsRichText). 0 when it is rich text now;
// else the conversion's failure, the item left MIME.
Status ConvertConnectedMime(KeldoRTItem* item);
// Script method bodies.
void ConnectMethod(KeldoRTItem* item, RsxMethodCall* call);
void ConnectBackendMethod(KeldoRTItem* item, RsxMethodCall* call);
void CommitMethod(KeldoRTItem* item);
void SaveMethod(KeldoRTItem* item, RsxMethodCall* call);

// The default chunk "Everything" of a connected item: made when the item
// has none, aimed back at the item when a reset cut it loose.
void EnsureDefaultChunk(KeldoRTItem* item);
// Points the default chunk at the item again, with the definition
// "Everything" (parsed anew unless it still is one); a definition that
// cannot be parsed leaves the chunk without item.
void ReaimDefaultChunk(KeldoRTItem* item);

// Commit that keeps the records in memory, matching the note, for the
// item's next run.
Status CommitKeepingRecords(KeldoRTItem* item);
// CommitKeepingRecords for an item whose records changed only by appends
// through the whole-item chunk since its last commit through here: the
// note's values before the first changed one stay as they are.
Status CommitAppendedRecords(KeldoRTItem* item);
// Commits when records are cached, then stores the note (update flags 1).
Status UpdateItemNote(KeldoRTItem* item);
// UpdateItemNote with the record writer's refusals of malformed structure
// (a table without cells, nested file hotspots) off when `allowMalformed`
// is not 0, for this update only; Save's AllowMalformed.
Status UpdateItemNoteAllowMalformed(KeldoRTItem* item, std::uint32_t allowMalformed);
// Replaces the connected field by one paragraph definition, a paragraph
// reference and an empty text run in the item's default font.
Status CreateBlankRichTextItem(KeldoRTItem* item);
// The same with `length` bytes of platform-set text in the default font
// (runs of a bounded size) in place of the empty run.
Status CreateRichTextItemWithText(KeldoRTItem* item, const char* text, std::uint32_t length);
// Forgets the item's cached records, so that the next operation reads the
// field as it now stands in the note.
void DropCachedRecords(KeldoRTItem* item);

}  // namespace vorta
