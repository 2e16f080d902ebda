#pragma once

#include <malloc.h>

// How the C heap is set up for large drawings: the program does it first
// thing, and the model benchmarks do the same, so that they measure the heap
// the program runs with.
//
// Buffers of 4 MB and more (an import's or an open's, a large index's
// arrays) go straight back to the system when freed, whichever thread frees
// them. glibc otherwise raises its threshold after the first big free, and
// every later open keeps tens of megabytes of freed buffers resident.
inline void SetUpModelHeap() {
    mallopt(M_MMAP_THRESHOLD, 4 * 1024 * 1024);
}
