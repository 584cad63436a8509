// The first nested folder: it includes nothing.
#pragma once
