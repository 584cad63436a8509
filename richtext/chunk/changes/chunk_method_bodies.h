// richtext/chunk/changes/:
// Changes of the chunk's target: sub-chunks and change operations,
// removals, sorting and replacement, repairs with their defect report, the
// method bodies beyond one operation and the wrappers of those methods.
//
// The bodies of the chunk methods whose work is more than one call of an
// operation-layer entry: the script wrappers unpack their arguments and
// call these, and so do the JSON faces. Texts are as the wrappers hand
// them on (content texts in the host set unless a body says otherwise).
// A body answers through its result, the chunk's status and, for a
// refused argument, the chunk's script error (never raised here).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/core/status.h"

namespace vorta {

class KeldoRTChunk;
struct KeldoSession;

// A new chunk of the same item naming the element a search from the
// chunk's target found, by its ordinal in the whole item ("Table 3",
// "Text 7"); null when nothing was found or memory is short. A chunk
// whose definition names no one position to start from gets the script
// error 20017 and no search. `inside` not 0 searches the target itself,
// 0 what follows it.
KeldoRTChunk* FindNamedChunk(KeldoRTChunk* chunk, std::uint32_t inside, const char* kind, const char* matchText,
                             std::uint16_t matchLength, const char* rules);
KeldoRTChunk* FindTextChunk(KeldoRTChunk* chunk, std::uint32_t inside, const char* text, std::uint16_t length,
                            const char* rules, const char* matchFont);
// The first element after the target (or inside it, which needs a target
// of at least four records) as a new chunk "<Kind> <n>"; null when there
// is none. The position check is FindNamedChunk's.
KeldoRTChunk* GetNextChunk(KeldoRTChunk* chunk, std::uint32_t inside);

// A repair (Fixup 2828, FixupGraphics 2822, VerifyGraphics 2823) as the
// script sees it: the count of faulty graphics, or minus the count not
// repaired unless "ReportFixed=" is yes. With "ErrorLogField=" naming a
// field, the defects reported go into that text item of the note when
// some were left unrepaired (VerifyGraphics: when some were found); an
// empty report removes the item. Only a text item (or none) is written
// or removed: another type is left as it is and the status says
// lib::kRefused; a failed write leaves its status.
std::int16_t RunChunkRepair(KeldoRTChunk* chunk, std::uint16_t memberId, std::uint16_t mode,
                            const char* properties);

// The chunk's text (unformatted on request) below the sub-definition, in
// the host set.
std::string ChunkTextValue(KeldoRTChunk* chunk, const char* subDefinition, bool unformatted);

// Links, actions and field changes whose texts come in the host set.
// Each answers the chunk's status; a text that cannot be had in the
// platform set sets the script error 20017 and runs nothing.
Status LinkChunkByData(KeldoRTChunk* chunk, std::string_view wildcard);
Status MakeChunkLinkByData(KeldoRTChunk* chunk, std::string_view wildcard);
Status UserActOnChunkText(KeldoRTChunk* chunk, std::string_view match);
// A field specification: empty or "*" means every field.
Status UserModifyChunkField(KeldoRTChunk* chunk, std::string_view fieldSpec);
Status RemoveChunkFields(KeldoRTChunk* chunk, std::string_view fieldSpec);

// The codes of the encoded value reader: the object (1 for a text
// starting "File" or "Att", any case; else 0) and the encoding (1 for a
// text holding "CRLF" in any case, 2 for one holding "binary", else 0);
// null texts give 0. The bound: 0 gives 4,096, above 65,341 gives 65,341.
std::uint16_t EncodedObjectCode(const char* object);
std::uint16_t EncodedEncodingCode(const char* encoding);
std::uint16_t EncodedValueBound(double requested);

// XML into the chunk and zoom on a property are not offered: they change
// nothing, leave lib::kNotSupported in the status and answer false.
bool AppendOrInsertXML(KeldoRTChunk* chunk);
bool ZoomOnProperty(KeldoRTChunk* chunk);

// A JSON text as the JSON methods read it: with options, converted into
// the set "Charset=" (else "CharEncoding=") names, UTF-8 by default;
// without, as given. `blankBreaks` turns NUL, CR and LF into blanks.
std::string PrepareChunkJson(KeldoSession* session, std::string_view json, const char* options, bool blankBreaks);

}  // namespace vorta
