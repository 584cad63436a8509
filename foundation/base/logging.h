// Messages for the user and the debug level of trace sites.
//
// Ordinary log lines go straight to the platform log call
// (platform/core/log.h: LogMessage(status, format, ...)); this adds the
// message call that puts a text in front of the user through the host, and
// the debug level that gates traces.
#pragma once

#include <cstdint>

#include "platform/core/log.h"

namespace vorta {

struct KeldoSession;

// Shows a text to the user through the host's message routine.
void LogMessage(const char* text);

// The debug level, 0 to 4, read anew from the environment value named by
// the session's product name ("VortaDebug"; "PLIMDebug" for a "PlimLinks"
// product; "VortaDebug" without a usable session). Values above 4 count
// modulo 4.
std::uint16_t GetDebugLevel(const KeldoSession* session);

// The process-wide level that entry points store before long operations
// and trace sites test (most of them log above 2).
extern std::uint16_t DebugLevel;

}  // namespace vorta
