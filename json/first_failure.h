// The status a call of several steps answers: its first failure, which no
// later failure replaces.
#pragma once

#include "platform/core/status.h"

namespace vorta {

struct FirstFailure {
  Status status = 0;
  void Keep(Status s) {
    if (s != 0 && status == 0) status = s;
  }
};

}  // namespace vorta
