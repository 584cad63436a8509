// The cleaner's run-time frame: its allocator and the string helpers the
// parser and the HTML import share.
//
// An allocation that fails is recorded instead of tearing the tables down
// under a running parse: the allocator returns null, every reader and parser
// returns at once, and the driver frees what was built and answers 263.
#pragma once

#include <cstddef>
#include <cstdint>

#include "htmlparse/runtime/cleaner_state.h"

namespace vorta {

// Logs "Fatal error: %s" (status 257) and records the failure.
void CleanerFatalError(const char* message);

void* CleanerAlloc(std::size_t size);
void* CleanerRealloc(void* block, std::size_t size);
void CleanerFree(void* block);
// True once an allocation failed since the last ClearCleanerFailure.
bool CleanerFailed();
void ClearCleanerFailure();

char* CleanerStrDup(const char* text);
char* CleanerStrnDup(const char* text, long n);
void CleanerStrnCpy(char* to, const char* from, long n);
void CleanerStrCpy(char* to, const char* from);
void CleanerStrCat(char* to, const char* from);
std::size_t CleanerStrLen(const char* text);
int CleanerStrCmp(const char* a, const char* b);
int CleanerStrnCmp(const char* a, const char* b, long n);
// Ignoring ASCII case. CleanerStrCaseCmp: 0 when equal through the class
// map's ToLower, else the sign of the first differing characters as
// written. CleanerStrnCaseCmp: over at most n characters, lower-cased as
// the C library does; -1, 0 or 1. CleanerStrCaseContains: 1 when `part`
// occurs in `text`, else 0 (0 when it is the longer).
int CleanerStrCaseCmp(const char* a, const char* b);
int CleanerStrnCaseCmp(const char* a, const char* b, long n);
int CleanerStrCaseContains(const char* text, const char* part);
void ClearMemory(void* block, std::size_t n);

// Totals of warnings and errors over the parses since InitCleaner(0).
CleanerTotals& CleanerRunTotals();

}  // namespace vorta
