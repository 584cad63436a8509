// The outer folder uses a folder nested in it.
#pragma once
#include "outer/one/one.h"
