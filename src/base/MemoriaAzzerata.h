#pragma once

#include <cstddef>
#include <new>
#include <utility>
#include <vector>

namespace memoria_azzerata {
/// Zeroed memory for `byte` bytes: a large block comes straight from the kernel, advised for
/// huge pages, so that nothing is written until it is used and the first writes fault a huge
/// page at a time; a small one from calloc. Throws std::bad_alloc.
void* prendi(size_t byte);
void rendi(void* p, size_t byte) noexcept;
}

/// An allocator whose new elements start as zero bytes without being written: for large
/// arrays of plain numbers of which a run touches a few (the area grid's cells). Value
/// initialisation (resize, the size constructor) leaves the zeroed memory as it is; only
/// trivially constructible element types are meant.
template <typename T>
struct AllocatoreAzzerato {
    using value_type = T;

    AllocatoreAzzerato() = default;
    template <typename U>
    AllocatoreAzzerato(const AllocatoreAzzerato<U>&) noexcept
    {
    }

    T* allocate(size_t n)
    {
        if (n > size_t(-1) / sizeof(T)) throw std::bad_alloc();
        return static_cast<T*>(memoria_azzerata::prendi(n * sizeof(T)));
    }
    void deallocate(T* p, size_t n) noexcept { memoria_azzerata::rendi(p, n * sizeof(T)); }

    template <typename U>
    void construct(U* p) noexcept
    {
        ::new (static_cast<void*>(p)) U;  // default: the zero bytes stay
    }
    template <typename U, typename... A>
    void construct(U* p, A&&... a)
    {
        ::new (static_cast<void*>(p)) U(std::forward<A>(a)...);
    }

    template <typename U>
    bool operator==(const AllocatoreAzzerato<U>&) const noexcept
    {
        return true;
    }
};

/// A vector whose new elements are zero without being written (see AllocatoreAzzerato).
template <typename T>
using VettoreAzzerato = std::vector<T, AllocatoreAzzerato<T>>;
