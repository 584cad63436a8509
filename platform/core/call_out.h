// The platform calls its callers' procedures (a scan's visitor, a writer of
// streamed bytes, the store's items hook) as a C interface does: an
// exception one lets out is not unwound through the platform's frames but
// ends the process here, as under the platform itself. A caller answers
// its failures, a failed allocation among them, as statuses.
#pragma once

#include <utility>

namespace vorta {

template <typename Procedure, typename... Args>
decltype(auto) CallOut(Procedure&& procedure, Args&&... args) noexcept {
  return std::forward<Procedure>(procedure)(std::forward<Args>(args)...);
}

}  // namespace vorta
