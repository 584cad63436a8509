// Signing data blocks: a signature block that names the signer and carries
// a keyed hash of the data. The same data, key and signer give the same block.
//
// The key comes from the setting "SignKey" only; there is no built-in key,
// so with no key signing fails and the caller leaves its record unsigned.
// The signer is the current user ("UserName", canonical form). The block's
// layout is in platform/store/FORMAT.md ("Signatures").
#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/core/memory.h"
#include "platform/core/status.h"
#include "platform/store/base/store_status.h"

namespace vorta {

constexpr std::uint8_t kSignatureVersion = 1;
constexpr std::size_t kSignatureMacSize = 32;

// Signs `length` bytes at `data`; *signature receives a memory handle with
// the block (the caller frees it; its size is MemSize). kNoSignKey without
// a key, kNoUserName without a user; *signature stays 0 on failure.
Status SignData(const void* data, std::uint32_t length, MemHandle* signature);

}  // namespace vorta
