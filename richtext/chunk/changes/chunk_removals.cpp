// Removals of kinds of elements, image hotspots with their code, counting
// the targets of a kind below the chunk, and cell merging.
#include <cstdio>
#include <cstring>
#include <string>

#include "foundation/base/member_ids.h"
#include "foundation/base/memory.h"
#include "foundation/base/session.h"
#include "foundation/base/status.h"
#include "foundation/base/session_channels.h"
#include "foundation/base/text.h"
#include "platform/text/ascii_case.h"
#include "platform/text/xlate.h"
#include "richtext/chunk/object/chunk_args.h"
#include "richtext/chunk/object/chunk_executor.h"
#include "richtext/chunk/runner/chunk_opcodes.h"
#include "richtext/chunk/object/chunk_props.h"
#include "richtext/chunk/runner/chunk_session.h"
#include "richtext/chunk/object/rtchunk.h"
#include "richtext/records/scan/chunk_definition.h"
#include "script/classes/error_table.h"

namespace vorta {

namespace {

using chunk_member::kRemoveFields;
using chunk_member::kRemoveHotspots;
using chunk_member::kRemoveLinks;
using chunk_member::kRemoveNonText;
using chunk_member::kRemoveSections;
using chunk_member::kSetImageHotspot;
using chunk_member::kSplitCells;

// The kinds of hotspot code, as handed over in hotspotValueKind. 0 is kept for "no such kind":
// CodeKind answers it for an unknown type, and PrepareHotspotCode sets it when a formula compiles
// to nothing.
constexpr std::uint32_t kKindFormula = 1;
constexpr std::uint32_t kKindScript = 3;
constexpr std::uint32_t kKindJavaScript = 4;

// Runs one operation and answers its status. The status is cleared first, so that a failure left
// by an earlier call is not reported as this one's.
Status Single(KeldoRTChunk* chunk, std::uint16_t op, std::uint32_t a2 = 0, std::uint32_t a3 = 0,
              const char* a6 = nullptr) {
  chunk->status = 0;
  RunPropertyOperation(chunk, op, a2, a3, a6);
  return chunk->status;
}

// The whole word must match, in any case, and both script spellings give the same kind. The type
// must not be null; SetImageHotspot checks that before it calls.
std::uint32_t CodeKind(const char* type) {
  if (AsciiEqualNoCase(type, "FORMULA")) return kKindFormula;
  if (AsciiEqualNoCase(type, "RAZIZSCRIPT") || AsciiEqualNoCase(type, "RAZISCRIPT")) return kKindScript;
  if (AsciiEqualNoCase(type, "JAVASCRIPT")) return kKindJavaScript;
  return 0;
}

// The code of the hotspot into the conversion buffer; 0, or the entry's answer.
Status PrepareHotspotCode(KeldoSession* session, ChunkSessionState* handOver, std::uint32_t kind, const char* code,
                          std::uint16_t& length) {
  // The script's code is first wrapped into a whole module. The module goes to the first result
  // text as well as to the conversion buffer.
  if (kind == kKindScript) {
    SetResultText(session->WorkText, "\n");
    const std::string module = ClickButtonModule(std::string_view(code, length));
    SetResultText(ResultText1(session), module.c_str());
    return SetConversionBytes(session, module.data(), module.size()) ? 0 : lib::kMissing;
  }
  if (kind == kKindJavaScript) {
    std::string text(code, length);
    text.push_back('\0');
    text.push_back('\0');
    if (!SetConversionBytes(session, text.data(), text.size())) return lib::kMissing;
    // The stored bytes end in two zero bytes, but the length counts just one of them: code of 5
    // bytes is stored as 7 and reported as 6.
    session->resultLength = static_cast<std::uint16_t>(length + 1);
    return 0;
  }
  // A length of 0 stands for a zero-terminated formula, measured up to 65535 bytes. As length is a
  // reference, the measured value also becomes the codeLength SetImageHotspot passes to its
  // operation.
  if (length == 0) length = static_cast<std::uint16_t>(strnlen(code, 65535));
  const Status status = CompileIntoConversion(session, code, length);
  if (status != 0) {
    // The compiler's own status goes to the log only; the caller gets the general argument error.
    LogPlatformStatus(session, status);
    return script_error::kArgumentInvalid;
  }
  if (session->resultLength == 0) {
    // A formula that compiles to nothing is no error: SetImageHotspot answers 0 for it without
    // running its operation.
    handOver->hotspotValueKind = 0;
    return walk::kNothingToDo;
  }
  return 0;
}

}  // namespace

// A specification with length 0 is taken as zero-terminated and measured here. A null one keeps
// the length given, which is how RemoveChunkFields asks for every field.
Status KeldoRTChunk::RemoveFields(KeldoRTChunk* chunk, const char* fieldSpec, std::uint16_t length) {
  if (fieldSpec != nullptr && length == 0) length = static_cast<std::uint16_t>(strnlen(fieldSpec, 65535));
  return Single(chunk, kRemoveFields, length, 0, fieldSpec);
}

Status KeldoRTChunk::RemoveHotspots(KeldoRTChunk* chunk) { return Single(chunk, kRemoveHotspots); }

// Only the low 16 bits of the flag reach the operation, so 0x10000 would arrive as 0.
Status KeldoRTChunk::RemoveLinks(KeldoRTChunk* chunk, std::uint32_t excludeUrls) {
  return Single(chunk, kRemoveLinks, excludeUrls & 0xFFFF);
}

Status KeldoRTChunk::RemoveNonText(KeldoRTChunk* chunk, std::uint32_t stripStyles) {
  return Single(chunk, kRemoveNonText, stripStyles & 0xFFFF);
}

Status KeldoRTChunk::RemoveSections(KeldoRTChunk* chunk) { return Single(chunk, kRemoveSections); }

Status KeldoRTChunk::SetImageHotspot(KeldoRTChunk* chunk, const char* type, const char* code,
                                     std::uint16_t codeLength, const char* properties, const char* coordinates,
                                     std::uint16_t coordinatesLength) {
  KeldoSession* session = chunk->session();
  ChunkSessionState* handOver = ChunkSessionOf(session);
  if (handOver == nullptr || type == nullptr) return lib::kNoMemory;
  handOver->hotspotWork = 0;
  HotspotFlag = 0;
  char* typeCopy = KeldoStrDup(session, __LINE__, "rtchunk", type, 0);
  if (typeCopy == nullptr) return lib::kNoMemory;
  // The session state borrows this copy while the operation runs. From here on each return has to
  // go through done, or the copy would leak and the pointer and HotspotFlag would stay set for
  // later calls.
  handOver->matchProperties = typeCopy;
  const auto done = [&](Status answer) {
    KeldoFree(session, __LINE__, "rtchunk", typeCopy);
    handOver->matchProperties = nullptr;
    HotspotFlag = 0;
    return answer;
  };
  const std::uint32_t kind = CodeKind(type);
  if (kind == 0) {
    NoteFailure(session, FromPlatform(type), "an image hotspot's code is FORMULA, RAZIZSCRIPT or JAVASCRIPT");
    return done(lib::kInvalid);
  }
  handOver->hotspotValueKind = kind;
  // Without code the hotspot is still set, but HotspotFlag stays 0 and no click event is handed to
  // the region builder.
  if (code != nullptr) {
    const Status prepared = PrepareHotspotCode(session, handOver, kind, code, codeLength);
    if (prepared == walk::kNothingToDo) return done(0);
    if (prepared != 0) return done(prepared);
    // The region builder takes the prepared code as its click event only
    // when told: without this the script's code would be dropped.
    HotspotFlag = 1;
  }
  if (coordinates == nullptr || coordinates[0] == '\0') coordinates = "Default";
  chunk->status = 0;
  ExecuteChunkOperation(chunk, kSetImageHotspot, 0, 0, codeLength, coordinatesLength, properties, coordinates, nullptr,
                        nullptr);
  return done(chunk->status);
}

// Counts by probing: a clause "<kind> 1" is hung below the chunk's own definition and its number
// raised until nothing is found. With three tables, 1, 2 and 3 are found, 4 is not, and the answer
// is 3. -1 means that counting could not start, 0 that nothing was found. The chunk itself is
// altered meanwhile, so all that was saved must be put back before returning.
std::int32_t KeldoRTChunk::GetCount(KeldoRTChunk* chunk, const char* kind) {
  ChunkSideRecord* side = chunk->side;
  ElementSpecClause* own = side != nullptr ? LastClause(side->compiledDefinition) : nullptr;
  if (own == nullptr || kind == nullptr) return -1;
  KeldoSession* session = chunk->session();
  const std::uint16_t savedType = chunk->targetType;
  const std::uint32_t savedSingle = side->singleTarget;
  std::snprintf(session->WorkText, kSessionTextSize, "%s 1", kind);
  std::uint32_t single = 0;
  ElementSpecClause* added = ParseElementSpec(session, own, session->WorkText, &single);
  if (added == nullptr) return -1;  // nothing was changed
  // The longer definition names a single target only if the chunk's own part and the added part
  // both do.
  side->singleTarget = (savedSingle != 0 && single != 0) ? 1 : 0;
  const std::uint32_t savedFirst = own->rangeStart[0];
  own->next = added;
  // The parsed kind may bring more than one clause; the last one is counted, and the chunk's
  // target type follows it.
  ElementSpecClause* counted = LastClause(added);
  chunk->targetType = static_cast<std::uint16_t>(counted->kind);
  std::int32_t count = 0;
  ChunkSessionState* answers = ChunkSessionOf(session);
  // A clause without a range has no number to raise, so the loop below would find the same element
  // without end.
  if (counted->rangeCount != 0 && answers != nullptr) {
    const auto locate = [&] {
      // Cleared before each probe, since the answer of the last successful one would otherwise
      // keep the loop running.
      answers->foundTarget[0] = answers->foundTarget[1] = 0;
      RunPropertyOperation(chunk, op::kLocate, op::kExists);
      return answers->foundTarget[0] != 0;
    };
    while (locate()) {
      count = static_cast<std::int32_t>(counted->rangeStart[0]);
      for (std::uint32_t i = 0; i < counted->rangeCount; ++i) ++counted->rangeStart[i];
    }
  }
  // The chunk as it was, also after a failed count.
  own->next = nullptr;
  // Freed only after it has been unhooked above, so the chunk's definition never points at
  // released clauses.
  FreeElementSpecList(session, added);
  own->rangeStart[0] = savedFirst;
  chunk->targetType = savedType;
  side->singleTarget = savedSingle;
  return count;
}

bool KeldoRTChunk::MergeCells(KeldoRTChunk* chunk, std::uint16_t top, std::uint16_t left, std::uint16_t bottom,
                              std::uint16_t right) {
  chunk->status = 0;
  // The probe tries the range first. If it leaves a status, the merge is not run and the answer is
  // false.
  ExecuteChunkOperation(chunk, op::kMergeRangeProbe, top, left, bottom, right, nullptr, nullptr, nullptr, nullptr);
  if (chunk->status == 0)
    ExecuteChunkOperation(chunk, chunk_member::kMergeCells, top, left, bottom, right, nullptr, nullptr, nullptr,
                          nullptr);
  return chunk->status == 0;
}

Status KeldoRTChunk::SplitCells(KeldoRTChunk* chunk) { return Single(chunk, kSplitCells); }

std::uint32_t KeldoRTChunk::GetTextStatistic(KeldoRTChunk* chunk, std::uint16_t code) {
  ChunkSessionState* answers = ChunkSessionOf(chunk->session());
  if (answers == nullptr) return 0;
  // Cleared first, so that an operation that sets no answer gives 0 and not the result of an
  // earlier search.
  answers->foundTarget[0] = 0;
  RunPropertyOperation(chunk, op::kTextStatistics, code);
  return answers->foundTarget[0];
}

}  // namespace vorta
