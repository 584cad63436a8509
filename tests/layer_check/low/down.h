// The lower folder: it includes nothing of the upper one.
#pragma once
#include "low/base.h"
