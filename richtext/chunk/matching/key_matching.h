// richtext/chunk/matching/:
// Matching: the key list, key-list matching runs, regular-expression and
// wiki matching.
//
// Key-list matching runs: the formulas and options of a call, the key list
// (match_keys.h), the engine passes until no further pass is asked for (at
// most 50; one with SingleMatch), the item's settings restored, the text
// merge and the commit. One body serves the chunk's seven script methods,
// their programmatic face ChunkMatching (chunk_ops.h) and the item's
// LinkMatching, which differ only where `MatchFace` says.
#pragma once

#include <cstdint>

#include "foundation/base/member_ids.h"
#include "platform/core/status.h"
#include "platform/runtime/rsx.h"

namespace vorta {

class KeldoRTChunk;
class KeldoRTItem;
struct KeldoSession;

constexpr int kMaxMatchPasses = 50;
constexpr std::uint32_t kMatchKeywordBufferSize = 65406;

enum class MatchFace { kScript, kProgrammatic, kItem };

struct KeyMatchCall {
  const char* server = nullptr;
  const char* filePath = nullptr;
  const char* viewName = nullptr;
  const char* fieldName = nullptr;
  const char* fieldName2 = nullptr;  // null or empty: none
  const char* properties = nullptr;  // null or empty: none
  std::uint32_t memberId = chunk_member::kLinkMatching;
};

// The outcome: the status for the chunk's (or item's) Status, the script
// error to raise (0 none), and the code the programmatic face returns.
struct KeyMatchOutcome {
  Status status = 0;
  std::uint16_t raise = 0;
  Status code = 0;
};

// Runs one call over `chunk` (the item's default chunk for the item face);
// `keywords` is the keyword buffer of KeywordMatching, or null.
KeyMatchOutcome RunKeyMatching(KeldoRTChunk* chunk, const KeyMatchCall& call, MatchFace face, char* keywords);

// The keyword buffer of KeywordMatching and RegexKeywords (tracked,
// zeroed, kMatchKeywordBufferSize bytes), or null.
char* NewMatchKeywordBuffer(KeldoSession* session);
// The keywords a call collected, in the host set, handed back as the
// call's return string when `give`. The buffer is freed; null does nothing.
void KeywordsToReturnValue(KeldoRTChunk* chunk, RsxMethodCall* call, char* keywords, bool give);
// The keywords of a programmatic call, in the host set, into the
// conversion text when `give`. The buffer is freed; null does nothing.
void KeywordsToConversionText(KeldoSession* session, char* keywords, bool give);

// Sets the chunk's TextWildcards and highlights open, "*", close (two
// characters each) in "-Underline Black": earlier wiki markup loses its
// marking and stands as a text run of its own.
void ClearWikiMarking(KeldoRTChunk* chunk, const char* open, const char* close);

// Properties or a field name given as a formula rather than as a name.
inline bool IsFormulaText(const char* text) {
  return text != nullptr && (text[0] == '"' || text[0] == '@' || text[0] == '(');
}

// The method name of a member id (an unknown one counts as LinkMatching).
const char* KeyMatchingMethodName(std::uint32_t memberId);

// The item's LinkMatching(Server, FilePath, Viewname, Fieldname,
// Fieldname2?, Properties?) over its default chunk is
// KeldoRTItem::LinkMatching, defined in key_matching.cpp.

}  // namespace vorta
