#pragma once

#include "model/Istanti.h"

#include <cstddef>
#include <cstdint>
#include <vector>

// The first write to a fresh small page is a fault, and on a virtual machine those faults cost
// more than parsing the row written there; a huge page takes 512 of them at once. Both functions
// only give advice to the kernel: where it is refused, the records go to small pages as before.

/// Sets glibc's mapping threshold above the longest list of `conteggi`, so that every list
/// comes from a heap that allocaIstanti can advise, and the heap's padding to all the lists, so
/// that the heap grows once. Call it before any thread allocates, and concludiAllocazione when
/// every thread has: the padding is the whole process's.
void preparaAllocazione(const std::vector<uint32_t>& conteggi);
/// Sets the heap's padding back to glibc's default.
void concludiAllocazione();

/// Allocates the lists of instants [da, a) whole, `conteggi[k]` entries for instant k, on the
/// calling thread (several threads may each allocate a range of their own). With glibc the
/// new heap memory is advised for huge pages before the allocator writes its headers into it,
/// so even those writes fault once per huge page, on the thread that will fill the lists.
void allocaIstanti(ListeIstanti& istanti, const std::vector<uint32_t>& conteggi, size_t da, size_t a);
/// Every list: preparaAllocazione, allocaIstanti over all instants, concludiAllocazione.
void allocaIstanti(ListeIstanti& istanti, const std::vector<uint32_t>& conteggi);

/// Makes sure the lists of instants [da, a) hold their counts (allocating those allocaIstanti
/// left out), then maps in huge pages, collapsing now, what the lists span and is still in small
/// pages (lists the allocator mapped on their own, the edges of the heap's growth). A reader
/// running several threads calls it on each for its own instants.
void riservaIstanti(ListeIstanti& istanti, const std::vector<uint32_t>& conteggi, size_t da, size_t a);
