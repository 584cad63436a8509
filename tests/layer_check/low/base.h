// The lower folder's first file: it includes nothing.
#pragma once
