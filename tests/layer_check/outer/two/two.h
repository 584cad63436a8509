// The second nested folder uses the first.
#pragma once
#include "outer/one/one.h"
