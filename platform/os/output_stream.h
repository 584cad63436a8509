// Output files written whole or not at all: the bytes go to a new file
// under a temporary name beside the target, which takes the target's name
// only when the stream closes with every write, the flush and the close
// done. A stream closed after a failed write, or discarded, leaves the
// target as it was (the old file, or none); so does a process that dies
// while writing.
#pragma once

#include <cstdio>
#include <string>

#include "platform/core/status.h"

namespace vorta {

class OsPlace;

// A stream over the new file for the place (its folder, now the stream's,
// holds the temporary file and takes it under the place's name). Text mode
// writes each LF as CR LF. *error gets errno when the stream cannot be made
// (null is returned). Closing it (fclose) fails with errno set to the
// first failure's reason.
std::FILE* OpenOutputStream(OsPlace& place, bool text, int* error);

// Whether the stream is one of those (opened and not yet closed).
bool IsOutputStream(std::FILE* f);
// The errno of the stream's first failed write, 0 while none failed (or
// for another stream).
int OutputStreamError(std::FILE* f);
// The stream's close will leave the target as it was.
void DiscardOutputStream(std::FILE* f);

// The files a stopped process leaves behind, each by the folder that holds
// it (a descriptor, AT_FDCWD for a host path) and its name: each output
// stream's temporary file while it is written, and each temporary file made
// until it is deleted. RemoveUnfinishedFiles removes those there now. Safe
// from any thread.
void KeepUnfinishedFile(int folder, const std::string& name);
void ForgetUnfinishedFile(int folder, const std::string& name);
void RemoveUnfinishedFiles();

}  // namespace vorta
