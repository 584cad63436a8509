// The library's boundary with the script runtime: the module entry and its
// messages, class registration, the instance factory and the routing of
// every instance message to the virtual operations of its object.
//
// module_exports.cpp exports MainEntryPoint and VortaLSXClassControl over
// ModuleMainEntry and ClassControl.
#pragma once

#include <cstdint>

#include "foundation/base/status.h"
#include "platform/runtime/lsx.h"

namespace vorta {

constexpr char kClassControlName[] = "VortaLSXClassControl";

// Instance messages beyond those lsx.h names.
namespace lsx_msg {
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
}  // namespace lsx_msg

// Writes the interface version and the module procedure into the record.
LsxEntryRecord* ModuleMainEntry(LsxEntryRecord* record);
// The module message procedure.
std::intptr_t ModuleMessageProc(std::uint32_t message, std::uintptr_t parameter, std::uintptr_t argument);
// The class-control entry, and the object message procedure the module
// hands out (it also serves 271-274 and leaves 280 to the object).
std::int32_t ClassControl(LsxContext* context, std::uint32_t message, LsxInstanceDescriptor* instance,
                          void* parameter);
std::int32_t ObjectMessageProc(LsxContext* context, std::uint32_t message, LsxInstanceDescriptor* instance,
                               void* parameter);

// Registers the five classes in order; stops at the first failure (a
// status other than 0 and 17) and returns it.
Status RegisterClasses(LsxContext* context, std::uintptr_t argument, const char* moduleName);
// Makes the context's session on first need, then the object of the
// descriptor's class: 12 without memory, 23 for a class outside 1 to 5,
// else the object's construction status.
Status CreateInstance(LsxContext* context, LsxInstanceDescriptor* instance, LsxMethodCall* parameter);
// The compiled-version check: accepts 1400-1410 and 1500 up.
void CheckCompiledVersion(LsxVersionCheck* check);

// Process-wide: the version the last checked script was compiled under (0
// before the first check), and the platform's user-break check (true once
// the user asked to stop; null when the platform has none).
std::uint32_t CompiledVersion();
extern bool (*UserBreakCheck)();

}  // namespace vorta
