// The upper folder uses the lower one.
#pragma once
#include "low/down.h"
