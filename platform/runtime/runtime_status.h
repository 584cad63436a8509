// Statuses of the script runtime stand-in (0x1300-0x133F), with their texts.
#pragma once

#include "platform/core/status.h"

namespace vorta::st {
constexpr Status kRtNoModule = kRuntimeBase + 1;       // the module file could not be loaded
constexpr Status kRtNoEntry = kRuntimeBase + 2;        // the module has no MainEntryPoint
constexpr Status kRtBadVersion = kRuntimeBase + 3;     // the module answered another interface version
constexpr Status kRtLoadFailed = kRuntimeBase + 4;     // the module refused the load message
constexpr Status kRtBadClass = kRuntimeBase + 5;       // a malformed class description
constexpr Status kRtNoControl = kRuntimeBase + 6;      // the class-control entry is not exported
constexpr Status kRtUnknownClass = kRuntimeBase + 7;   // no class of that name or identifier
constexpr Status kRtUnknownMember = kRuntimeBase + 8;  // no member of that name or id
constexpr Status kRtArgument = kRuntimeBase + 9;       // wrong number of arguments
constexpr Status kRtTypeMismatch = kRuntimeBase + 10;  // a value that does not fit its type
constexpr Status kRtObjectEnded = kRuntimeBase + 11;   // the object has ended (or is Nothing)
constexpr Status kRtCreateFailed = kRuntimeBase + 12;  // creation answered no object
constexpr Status kRtTrapOrder = kRuntimeBase + 13;     // an error trap left out of order
constexpr Status kRtBadDate = kRuntimeBase + 14;       // date parts out of range
constexpr Status kRtNotLoaded = kRuntimeBase + 15;     // no module is loaded
constexpr Status kRtNotUtf8 = kRuntimeBase + 16;       // a text whose bytes are no UTF-8
}  // namespace vorta::st
