/*
 * Pairs the store's status words with their English texts and hands the whole table to
 * RegisterStatusTexts during static initialization. No function here is called from elsewhere;
 * constructing one constant object does the work. The table is a constant with static storage, so
 * its rows stay valid after the registration.
 */
#include "platform/store/base/store_status.h"

#include <array>

namespace vorta {
namespace {

// Each status constant in store_status.h has a row here, and a new one needs a row to get a text
// from this table. The array's length is deduced from the rows, so there is no count to keep in
// step. Rows do not follow the numbers: kNoteConflict, kStoreBase + 48, stands before kFtBadQuery,
// kStoreBase + 35, so never index the table by status.
constexpr std::array kStoreTexts = {
    StatusTextEntry{st::kDbNotFound, "Database file does not exist"},
    StatusTextEntry{st::kDbExists, "Database file already exists"},
    StatusTextEntry{st::kDbCorrupt, "Database file is corrupt or not a database"},
    StatusTextEntry{st::kBadPath, "Invalid database path"},
    StatusTextEntry{st::kUnknownServer, "Server is not known"},
    StatusTextEntry{st::kDbIsDirectory, "Handle stands for a directory, not a database"},
    StatusTextEntry{st::kDbError, "Database error"},
    StatusTextEntry{st::kDbBusy, "Database is busy: another writer holds its lock"},
    StatusTextEntry{st::kNoteNotFound, "Invalid or nonexistent document"},
    StatusTextEntry{st::kNoteCorrupt, "Document data is corrupt"},
    StatusTextEntry{st::kNoSealKey, "No encryption key is set"},
    StatusTextEntry{st::kSealBadKey, "The encryption key does not open this document"},
    StatusTextEntry{st::kNoteNotEncrypted, "Document is not encrypted"},
    StatusTextEntry{st::kObjectNotFound, "Database object not found"},
    StatusTextEntry{st::kObjectRange, "Position is beyond the end of the database object"},
    StatusTextEntry{st::kObjectSealed, "Database object is encrypted"},
    StatusTextEntry{st::kNotAttachment, "Item is not a file attachment"},
    StatusTextEntry{st::kAttachKeyNeeded, "Attachment is encrypted and no key was given"},
    StatusTextEntry{st::kFileNotFound, "File not found"},
    StatusTextEntry{st::kFileWrite, "Unable to write file"},
    StatusTextEntry{st::kNameTooLong, "Item name is too long"},
    StatusTextEntry{st::kBadValue, "Item value is malformed"},
    StatusTextEntry{st::kWrongType, "Item has another data type"},
    StatusTextEntry{st::kListFull, "Text list is full"},
    StatusTextEntry{st::kNoDirectoryView, "Directory view not found"},
    StatusTextEntry{st::kNoUserName, "The user name is not set"},
    StatusTextEntry{st::kBadName, "Name cannot be converted"},
    StatusTextEntry{st::kNotDesignClass, "Not a design note class"},
    StatusTextEntry{st::kNoteIdsExhausted, "No more note ids in this database"},
    StatusTextEntry{st::kNoteSealed, "Document is still encrypted"},
    StatusTextEntry{st::kNoteChanged, "The field was changed by another object since it was read"},
    StatusTextEntry{st::kNoSignKey, "No signing key is set"},
    StatusTextEntry{st::kDbReadOnly, "Database is read-only: its file or folder cannot be written"},
    StatusTextEntry{st::kNoteConflict, "Document was saved by another writer since it was read"},
    StatusTextEntry{st::kFtBadQuery, "Full text query is not understood"},
    StatusTextEntry{st::kFtBadOptions, "Full text search options are not supported"},
};

// The order of initialization between source files is not fixed, so another file's static
// initializer may run before these texts are registered. Nothing outside refers to a symbol of
// this file, so a linker that takes it from a static library drops it unless told to keep it.
const struct StoreTextsInit {
  StoreTextsInit() { RegisterStatusTexts(kStoreTexts); }
} kStoreTextsInit;

}  // namespace
}  // namespace vorta
