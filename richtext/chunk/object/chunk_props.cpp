#include "richtext/chunk/object/chunk_props.h"

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "foundation/base/logging.h"
#include "foundation/base/session.h"
#include "foundation/base/session_channels.h"
#include "foundation/base/text.h"
#include "platform/core/memory.h"
#include "platform/formula/formula.h"
#include "platform/text/xlate.h"
#include "foundation/elements/colors/colors.h"
#include "richtext/chunk/object/chunk_executor.h"
#include "richtext/chunk/runner/chunk_session.h"
#include "richtext/chunk/object/rtchunk.h"
#include "richtext/item/object/rtitem.h"
#include "richtext/records/chain/writeback/deferred_write.h"
#include "richtext/records/chain/core/record_chain.h"
#include "script/classes/error_table.h"

namespace vorta {

namespace {

constexpr std::size_t kStatusTextLimit = 1024;
constexpr char kDecompileError[] = "*** Error: ";

}  // namespace

bool ChunkItemConnected(const KeldoRTChunk* chunk) {
  return chunk != nullptr && chunk->item != nullptr && chunk->item->noteHandle != 0 && chunk->item->isConnected != 0;
}

void RunPropertyOperation(KeldoRTChunk* chunk, std::uint16_t opCode, std::uint32_t a2, std::uint32_t a3,
                          const char* a6, const char* a7, const char* extraDefinition) {
  ExecuteChunkOperation(chunk, opCode, a2, a3, 0, 0, a6, a7, extraDefinition, nullptr);
}

void NameRefusedChange(KeldoRTChunk* chunk) {
  if (chunk->status == lib::kRefused && chunk->errorCode == 0) chunk->errorCode = script_error::kStructuralIntegrity;
}

void RefuseLanguageChange(KeldoRTChunk* chunk, const char* member) {
  NoteFailure(chunk->session(), chunk->definition != nullptr ? chunk->definition : "",
              std::string(member) +
                  ": the library keeps no language with the text it writes, so there is none to change");
  chunk->errorCode = script_error::kFeatureNotAvailable;
}

void ClearAnswerStatus(KeldoRTChunk* chunk) {
  if (chunk->status != lib::kNotBuilt) chunk->status = 0;
}

bool ReadsTrue(const char* text) { return std::strcmp(text, "TRUE") == 0; }

void DecompileConversionFormula(KeldoSession* session) {
  const std::span<const std::uint8_t> compiled = ConversionBytes(session);
  if (compiled.empty()) {
    ClearConversionBytes(session);
    return;
  }
  MemOwner text;
  std::uint16_t length = 0;
  const Status status =
      FormulaDecompile(compiled.data(), static_cast<std::uint16_t>(compiled.size()), text.out(), &length);
  if (status == 0) {
    MemLockGuard lock(text.get());
    if (lock.get() != nullptr && length < kConvertTextSize) {
      std::memcpy(session->ConvertText, lock.get(), length);
      session->ConvertText[length] = '\0';
      session->resultLength = length;
      return;
    }
  }
  char message[kStatusTextLimit + 1];
  StatusText(status != 0 ? status : st::kTooLarge, message, sizeof message);
  const int n = std::snprintf(session->ConvertText, kConvertTextSize, "%s%s", kDecompileError, message);
  session->resultLength = static_cast<std::uint16_t>(n > 0 ? n : 0);
}

Status CompileIntoConversion(KeldoSession* session, const char* text, std::uint16_t length) {
  MemOwner compiled;
  std::uint16_t compiledLength = 0;
  Status status = FormulaCompile(text != nullptr ? text : "", length, nullptr, compiled.out(), &compiledLength, nullptr);
  if (status != 0) {
    // Every method that refuses the text for it names the text (as the
    // script wrote it) and why.
    const std::string_view formula =
        text == nullptr ? std::string_view() : length != 0 ? std::string_view(text, length) : std::string_view(text);
    NoteFailure(session, FromPlatform(formula),
                "the formula does not compile: " + std::string(StatusTextView(status & 0x3FFF)));
    return status;
  }
  MemLockGuard lock(compiled.get());
  if (lock.get() == nullptr) return st::kNoMemory;
  return SetConversionBytes(session, lock.get(), compiledLength) ? 0 : st::kTooLarge;
}

namespace {

void Translate(KeldoSession* session, char* text, std::uint16_t* length, std::uint32_t capacity, bool toHost) {
  const XlateHandle* handle = SessionTranslation(session);
  if (handle == nullptr || text == nullptr || length == nullptr || *length == 0) return;
  std::uint32_t out = 0;
  const Status status = toHost ? XlatePlatformToHost(*handle, text, *length, capacity, &out)
                               : XlateHostToPlatform(*handle, text, *length, capacity, &out);
  if (status == 0 && out <= 65535) *length = static_cast<std::uint16_t>(out);
}

}  // namespace

void TranslateToPlatform(KeldoSession* session, char* text, std::uint16_t* length, std::uint32_t capacity) {
  Translate(session, text, length, capacity, false);
}

void TranslateToHost(KeldoSession* session, char* text, std::uint16_t* length, std::uint32_t capacity) {
  Translate(session, text, length, capacity, true);
}

std::string TranslatedCopy(KeldoSession* session, const char* text, std::size_t length, bool toHost) {
  const std::string_view source(text, length);
  // Whole, however long: a translation in place fails once its result
  // outgrows the buffer, and would hand the text back untranslated.
  if (SessionTranslation(session) == nullptr || length == 0) return std::string(source);
  return toHost ? FromPlatform(source) : ToPlatform(source);
}

bool HandOverCellColor(KeldoSession* session, const char* text, std::uint32_t* rgb, std::uint16_t* flags) {
  ChunkSessionState* handOver = ChunkSessionOf(session);
  std::uint16_t index = 0;
  *rgb = 0;
  *flags = 0;
  if (handOver == nullptr || text == nullptr || ParseColor(text, &index, rgb, flags) != 0) return false;
  handOver->sectionBorderColor.paletteIndex = index;
  handOver->sectionBorderColor.color = *rgb;
  handOver->cellColorIndex = index;
  handOver->cellColorRgb = *rgb;
  handOver->cellColorFlags = *flags;
  return true;
}

void LogPlatformStatus(KeldoSession* session, Status status) {
  char message[kStatusTextLimit + 1];
  StatusText(status & 0x3FFF, message, sizeof message);
  char* line = session != nullptr ? session->OptionText : nullptr;
  char local[kSessionTextSize];
  if (line == nullptr) line = local;
  std::snprintf(line, kSessionTextSize, "Vorta: %s", message);
  LogMessage(line);
}

void ClearFoundTargets(KeldoRTChunk* chunk) {
  if (ChunkSessionState* answers = ChunkSessionOf(chunk->session()); answers != nullptr)
    answers->foundTarget[0] = answers->foundTarget[1] = 0;
}

std::uint32_t FoundTarget(KeldoRTChunk* chunk, int word) {
  const ChunkSessionState* answers = ChunkSessionOf(chunk->session());
  return answers != nullptr ? answers->foundTarget[word] : 0;
}

void KeepItemRecordsRead(KeldoRTChunk* chunk) {
  KeldoRTItem* item = chunk->item;
  if (item == nullptr || item->state == nullptr || item->state->records != nullptr || item->noteHandle == 0 ||
      item->state->containerType == kContainerMime)
    return;
  item->state->records = CreateParsedItem(item, 0, 0, nullptr, 1, 0, item->noteHandle, item->fieldName);
  if (item->state->records != nullptr) MarkRecordsStored(item);
}

namespace {

constexpr const char* kModuleHeader[] = {
    "'++RazizScript Development Environment:2:5:(Options):0:66\n\n",
    "'++RazizScript Development Environment:2:5:(Forward):0:1\n",
    "Declare Sub Click(Source As Button)\n\n",
    "'++RazizScript Development Environment:2:5:(Declarations):0:2\n\n",
    "'++RazizScript Development Environment:2:2:BindEvents:1:129\n",
    "Private Sub BindEvents(Byval Objectname_ As String)\n",
    "  Static Source As BUTTON\n",
    "  Set Source = Bind(Objectname_)\n",
    "  On Event Click From Source Call Click\n",
    "End Sub\n\n",
    "'++RazizScript Development Environment:2:2:Click:1:12\n",
};

}  // namespace

std::string ClickButtonModule(std::string_view code) {
  std::string module;
  for (const char* line : kModuleHeader) module += line;
  const bool hasClick = StrFindNoCase(std::string(code).c_str(), "Sub Click") != nullptr;
  if (!hasClick) module += "Sub Click(Source As Button)\n";
  module.append(code);
  if (!hasClick) module += "\nEnd Sub";
  return module;
}

}  // namespace vorta
