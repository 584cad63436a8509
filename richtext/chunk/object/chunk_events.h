// The chunk's six events (2451-2456): the raisers that the engine, the
// element writer, the renderer and the HTML import call while they work on
// a chunk's item. Each builds the event's arguments, raises it into the
// script and collects the answers into the chunk (result slots,
// EventRetShort1); while an event runs the chunk refuses methods and
// every property write but the event answers.
#pragma once

#include <cstdint>

#include "foundation/base/member_ids.h"
#include "platform/core/status.h"
#include "platform/runtime/rsx.h"

namespace vorta {

class KeldoRTChunk;

// The event id itself for 2451-2456, else 0.
std::uint32_t ChunkIsEventId(std::uint32_t eventId);
// Raises one of the chunk's events; a failed raise is logged, never raised.
void ChunkFireEvent(KeldoRTChunk* chunk, std::uint32_t eventId, std::uint16_t count, RsxValue* args);

// ActOnReplaceText: the text answered in *replacement (the conversion
// buffer) or the found text itself. An answer that does not fit the
// conversion buffer is refused (st::kTooLarge).
Status RaiseActOnReplaceTextEvent(KeldoRTChunk* chunk, const char* found, std::uint16_t foundLength,
                                  const char** replacement, std::uint16_t* replacementLength);
// ActOnText: the native callback when one is set (its answer), else the
// script event (0).
Status RaiseActOnText(KeldoRTChunk* chunk, const char* text, std::uint16_t length);
// QueryLinkData: answers in result slots 1-5 and EventRetShort1; the
// anchor text is readable as EventretString6 during the event only.
void RaiseQueryLinkData(KeldoRTChunk* chunk, const char* text, std::uint16_t length, std::uint16_t linkType,
                        const char* repIdOrUrl, const char* viewUnid, const char* noteUnid, const char* popupText,
                        const char* serverHint, const char* anchorText);
// ActOnField ("Modify" or "Copy"): the field in the chunk's five
// field-record buffers as ten texts; the answers rebuild the records
// there (BuildFieldRecords) unless the script set EventRetShort2, and only
// then the note's items follow a changed name (a name made unique with a
// number when the note has it). 0; lib::kMissing without the field, control
// or name record; lib::kInvalid when no free name is left; a failure of
// the builder or of the item changes.
Status RaiseActOnField(KeldoRTChunk* chunk, const char* action);
// QueryExportNames: pathname and URL answers in result slots 1 and 2.
void RaiseQueryExportNames(KeldoRTChunk* chunk, const char* exportType, const char* pathname, const char* url);
// ReplaceHTMLScripting: answers in slots 1-3; 1 when the script set Continue.
std::uint32_t RaiseReplaceHTMLScripting(KeldoRTChunk* chunk, const char* tagName, const char* attrName,
                                        const char* codeType, const char* code, const char* properties);

// The same events for a chunk that runs without a script to call back
// into: each does nothing (the two with an answer answer 0).
void JsonRaiseActOnReplaceText(KeldoRTChunk* chunk, const char* found, std::uint16_t foundLength,
                               const char** replacement, std::uint16_t* replacementLength);
void JsonRaiseActOnText(KeldoRTChunk* chunk, const char* text, std::uint16_t length);
void JsonRaiseQueryLinkData(KeldoRTChunk* chunk, const char* text, std::uint16_t length, std::uint16_t linkType,
                            const char* repIdOrUrl, const char* viewUnid, const char* noteUnid, const char* popupText,
                            const char* serverHint, const char* anchorText);
void JsonRaiseQueryExportNames(KeldoRTChunk* chunk, const char* exportType, const char* pathname, const char* url);
std::uint32_t JsonRaiseReplaceHTMLScripting(KeldoRTChunk* chunk, const char* tagName, const char* attrName,
                                            const char* codeType, const char* code, const char* properties);
Status JsonRaiseActOnField(KeldoRTChunk* chunk, const char* action);

}  // namespace vorta
