// The pool figures tests read for leak checks are the library's own
// (KeldoPoolStatistics in foundation/base/memory.h).
#pragma once

#include "foundation/base/memory.h"
