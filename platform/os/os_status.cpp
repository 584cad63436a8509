// Texts of the operating-system file statuses.
#include <array>

#include "platform/core/status.h"

namespace vorta {
namespace {

constexpr std::array kOsTexts = {
    StatusTextEntry{st::kOsBadName, "Invalid file name"},
    StatusTextEntry{st::kOsPathTooLong, "File name is too long"},
    StatusTextEntry{st::kOsOutsideRoot, "File name lies outside the mapped directories"},
    StatusTextEntry{st::kOsUnknownDrive, "No directory is mapped to that drive"},
    StatusTextEntry{st::kOsNotFound, "File or directory not found"},
    StatusTextEntry{st::kOsExists, "Directory already exists"},
    StatusTextEntry{st::kOsBadMode, "Invalid file open mode"},
    StatusTextEntry{st::kOsFailed, "Operating system call failed"},
};

const struct OsTextsInit {
  OsTextsInit() { RegisterStatusTexts(kOsTexts); }
} kOsTextsInit;

}  // namespace
}  // namespace vorta
