// The library's boundary with the script runtime: the module entry and its
// messages, class registration, the instance factory and the routing of
// every instance message to the virtual operations of its object.
//
// module_exports.cpp exports MainEntryPoint and VortaRSXClassControl over
// ModuleMainEntry and ClassControl. Every entry here answers an allocation
// that failed below it (foundation/base/entry_guard.h): no exception goes
// back into the runtime.
#pragma once

#include <cstdint>

#include "foundation/base/status.h"
#include "platform/runtime/rsx.h"

namespace vorta {

constexpr char kClassControlName[] = "VortaRSXClassControl";

// Instance messages beyond those rsx.h names.
namespace rsx_msg {
constexpr std::uint32_t kReserved259 = 259;
constexpr std::uint32_t kReserved270 = 270;
constexpr std::uint32_t kReserved271 = 271;
constexpr std::uint32_t kReserved272 = 272;
constexpr std::uint32_t kReserved273 = 273;
constexpr std::uint32_t kReserved274 = 274;
constexpr std::uint32_t kNothing275 = 275;
constexpr std::uint32_t kReserved277 = 277;
constexpr std::uint32_t kReserved278 = 278;
constexpr std::uint32_t kReserved279 = 279;
constexpr std::uint32_t kIgnoredFirst = 381;
constexpr std::uint32_t kIgnoredLast = 391;
}  // namespace rsx_msg

// Writes the interface version and the module procedure into the record.
RsxEntryRecord* ModuleMainEntry(RsxEntryRecord* record);
// The module message procedure.
std::intptr_t ModuleMessageProc(std::uint32_t message, std::uintptr_t parameter, std::uintptr_t argument);
// The class-control entry, and the object message procedure the module
// hands out (it also serves 271-274 and leaves 280 to the object).
std::int32_t ClassControl(RsxContext* context, std::uint32_t message, RsxInstanceDescriptor* instance,
                          void* parameter);
std::int32_t ObjectMessageProc(RsxContext* context, std::uint32_t message, RsxInstanceDescriptor* instance,
                               void* parameter);

// Registers the five classes in order; stops at the first failure (a
// status other than 0 and 17) and returns it.
Status RegisterClasses(RsxContext* context, std::uintptr_t argument, const char* moduleName);
// Makes the context's session on first need, then the object of the
// descriptor's class: 12 without memory, 23 for a class outside 1 to 5,
// else the object's construction status.
Status CreateInstance(RsxContext* context, RsxInstanceDescriptor* instance, RsxMethodCall* parameter);
// The compiled-version check: accepts 1400-1410 and 1500 up.
void CheckCompiledVersion(RsxVersionCheck* check);

// Process-wide: the version the last checked script was compiled under (0
// before the first check), and the platform's user-break check (true once
// the user asked to stop; null when the platform has none).
std::uint32_t CompiledVersion();
extern bool (*UserBreakCheck)();

}  // namespace vorta
