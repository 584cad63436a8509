// What the chunk's property reads, writes and the access by name share:
// the connection test, the run of one property operation, the engine's
// answers in the session's buffers, and formulas in the conversion buffer.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/core/status.h"
#include "platform/runtime/rsx.h"

namespace vorta {

class KeldoRTChunk;
struct KeldoSession;

// A property as the script reads it, into `value` (strings made by the
// chunk's runtime); a failure stays in ErrorCode, nothing is raised.
void ReadChunkProperty(KeldoRTChunk* chunk, std::uint32_t id, RsxValue& value);
// A property written as the script writes it: a read-only one gives
// 20015 in ErrorCode; nothing is raised. The event checks are the caller's.
void WriteChunkProperty(KeldoRTChunk* chunk, std::uint32_t id, const RsxValue& value);
// The event-return properties (2307-2314), writable inside an event.
bool IsEventAnswerProperty(std::uint32_t id);

// The item has a note and is connected: property operations can run.
bool ChunkItemConnected(const KeldoRTChunk* chunk);

// One property operation through the executor (a2 = id, a3, a6, a7 and
// the extra definition as the operation takes them).
void RunPropertyOperation(KeldoRTChunk* chunk, std::uint16_t opCode, std::uint32_t a2, std::uint32_t a3 = 0,
                          const char* a6 = nullptr, const char* a7 = nullptr, const char* extraDefinition = nullptr);

// A change its record cannot hold (lib::kRefused: a title too long, a
// table at its last row, a tab stop the paragraph cannot type) fails as
// structural integrity (20022) unless the call set its own script error.
void NameRefusedChange(KeldoRTChunk* chunk);

// LanguageTag, LanguageStyle and ChangeLanguage: the library keeps no
// language with the text it writes, so a change of one would change
// nothing; the member fails with 20030 naming the chunk and why.
void RefuseLanguageChange(KeldoRTChunk* chunk, const char* member);

// After an operation whose answer is a flag or a buffer, the status says
// nothing the caller needs; only a case the engine lacks stays visible.
void ClearAnswerStatus(KeldoRTChunk* chunk);

// The buffer reads exactly "TRUE".
bool ReadsTrue(const char* text);

// The compiled formula the engine left in the conversion buffer becomes
// its text there (length word set); a formula that does not decompile
// becomes "*** Error: " and the platform's text. An empty buffer stays empty.
void DecompileConversionFormula(KeldoSession* session);

// Compiles `length` bytes of formula text into the conversion buffer; the
// platform's status on failure (the buffer is then left as it was, and the
// text and the reason are noted as the detail of the method's error).
Status CompileIntoConversion(KeldoSession* session, const char* text, std::uint16_t length);

// In-place translation with the session's handle (`capacity` is the room
// at `text`); on success the new length replaces *length, on failure the
// text and its length stay as they were.
void TranslateToPlatform(KeldoSession* session, char* text, std::uint16_t* length, std::uint32_t capacity);
void TranslateToHost(KeldoSession* session, char* text, std::uint16_t* length, std::uint32_t capacity);
// A translated copy of `length` bytes, whole whatever its length; the
// caller's text is left as it is.
std::string TranslatedCopy(KeldoSession* session, const char* text, std::size_t length, bool toHost);

// Parses a colour text into the session's hand-over (section border colour
// 1 and the cell colour) for the cell colour write; false, nothing
// changed, when it names no colour. `rgb` and `flags` receive the parse.
bool HandOverCellColor(KeldoSession* session, const char* text, std::uint32_t* rgb, std::uint16_t* flags);

// The script module of a button's Click event around `code` (the code as
// it is when it holds its own "Sub Click").
std::string ClickButtonModule(std::string_view code);

// Logs "Vorta: " and the platform's text for a status.
void LogPlatformStatus(KeldoSession* session, Status status);

// The engine's found-target words: first and last record of the target
// the locate operation found ([0] 0: nothing), or the counts a repair
// leaves. 0 when the session has no state.
void ClearFoundTargets(KeldoRTChunk* chunk);
std::uint32_t FoundTarget(KeldoRTChunk* chunk, int word);

// An operation that works on the stored form (attachments, HTML of design
// elements) can leave the item without its records in memory: read them
// again so that the item's records stay at hand.
void KeepItemRecordsRead(KeldoRTChunk* chunk);

}  // namespace vorta
