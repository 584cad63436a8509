// Start-up and shut-down of the cleaner's process-wide tables: the tag,
// attribute, entity and option dictionaries.
#pragma once

namespace vorta {

// full: builds the tables once (kept until DeInitCleaner or the library's
// unload); 0: resets the per-parse values (totals, some options, the error
// stream).
void InitCleaner(int full);
// Frees the tables, or, while a lexer lives, once the last one is freed.
void DeInitCleaner();
// Lexers keep the dictionaries alive: NewLexer and FreeLexer call these.
void CleanerRetainTables();
void CleanerReleaseTables();
// Undoes what the run declared in the tag dictionary (ForgetDeclaredTags):
// now, or, while a lexer lives, once the last one is freed. A run's start
// and its end call it, so that no declaration reaches the next run.
void ForgetRunDeclarations();

}  // namespace vorta
