// The lower folder: it includes nothing of the upper one.
#pragma once
