// Included by a source of each support library that the benchmarks link:
// an optimised build of the tree builds these optimised too, since the
// copy of a standard-library inline function that the linker meets first
// serves the whole program, the benchmark's hot loops included.
#pragma once

#if defined(NDEBUG) && !defined(__OPTIMIZE__)
#error "a support library that the benchmarks link is built without optimisation"
#endif
