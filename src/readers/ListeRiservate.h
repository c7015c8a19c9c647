#pragma once

#include "model/Istanti.h"

#include <cstddef>
#include <cstdint>
#include <vector>

/// Reserves the lists of instants [da, a) whole, `conteggi[k]` entries for instant k, before
/// any of their rows is read, then asks for huge pages on the memory they span. The first write
/// to a fresh small page is a fault, and on a virtual machine those faults cost more than the
/// parsing of the row written there; a huge page takes 512 of them at once. The requests are
/// advice: where they fail, the records go to small pages as before. A reader running several
/// threads calls it on each for its own instants, so the zeroing of the pages is shared too.
void riservaIstanti(ListeIstanti& istanti, const std::vector<uint32_t>& conteggi, size_t da, size_t a);

/// Allocates every instant's list whole, on the calling thread, in memory mapped in huge pages
/// from its first write where the allocator allows it; riservaIstanti then finds the lists
/// allocated and maps what is left.
void allocaIstanti(ListeIstanti& istanti, const std::vector<uint32_t>& conteggi);
