// htmlparse/runtime/:
// The cleaner's run-time frame, below everything else of the parser: the
// objects of the cleaner that change while the process runs with the rule
// of how long each lives (cleaner_state.h), the allocator with its recorded
// failure and the string helpers, the options with their table of names,
// the pool of element and attribute names, and the ASCII character
// classes. The state is process-wide and unguarded (one parse, print or
// import at a time, on the script's thread); each object is defined by the
// unit that owns it, and BeginCleanerRun (run/) sets a run's objects back.
//
// Every object of the cleaner that changes while the process runs, under
// the rule that says how long its value lives. The cleaner keeps them for
// the process and unguarded: one parse, print or import runs at a time, on
// the calling script's thread. BeginCleanerRun (cleaner_run.h) sets the
// run's objects to their start values at the start of each import.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>

namespace vorta {

struct AttributeBuckets;
struct CleanerOptions;
struct ConfigReader;
struct EntityNameHash;
struct OptionHash;
struct PrintLine;
struct TagDictionary;
struct WellKnownAttributes;
struct WellKnownTags;

// Tables: built once by InitCleaner(1) and kept until the library is
// unloaded, so that an import does not build them again; DeInitCleaner
// frees them sooner, or, while a lexer lives, once the last one is freed.
// What a run declares in the tag dictionary is undone when it ends and
// when the next run begins, or, while a lexer lives, once the last one is
// freed.
struct CleanerTableLife {
  bool built = false;
  bool deinitPending = false;
  bool forgetPending = false;
  std::uint32_t lexers = 0;
};
extern CleanerTableLife gTableLife;
extern TagDictionary gTagDictionary;  // with the tags the run's options and import declare
extern WellKnownTags gTags;
extern AttributeBuckets gAttributeBuckets;
extern WellKnownAttributes gAttrs;
extern EntityNameHash gEntityHash;
extern OptionHash gOptionHash;

// Run: from the start of an import to the next one's BeginCleanerRun.
extern CleanerOptions gCleanerOptions;
extern std::uint32_t gClassCounter;     // the number of the next generated class
extern std::uint32_t gBadOptionValues;  // met by the option reader

// Parse: set back by InitCleaner(0) before each parse of a run.
struct CleanerTotals {
  std::uint32_t warnings = 0;
  std::uint32_t errors = 0;
  // The run's first error message with its position, written or not: the
  // reason a refused page gives its caller.
  std::string firstError;
};
struct CleanerParseState {
  CleanerTotals totals;
  bool failed = false;  // an allocation failed
  std::FILE* errorStream = nullptr;
  std::string inputName;  // of the last banner, for gnu-emacs positions
  // 0 before the body's end tag, 1 after it, 2 once the content after it
  // was reported.
  std::uint32_t bodyEnd = 0;
};
extern CleanerParseState gParseState;

// One call: the printer's line of one print (FreePrintLine ends it) and the
// option reader's place in the text it reads.
extern PrintLine gPrintLine;
extern ConfigReader gConfigReader;

// Process: the spill directory tests choose, and the allocation count with
// the allocation that a test makes fail.
extern std::string gTempDirectory;
struct CleanerAllocations {
  std::uint64_t count = 0;
  std::uint64_t failAt = 0;  // allocation number that fails; 0: none
};
extern CleanerAllocations gAllocations;

}  // namespace vorta
