// The replaced allocation functions behind FailingAllocation. Every form
// that pairs with another is replaced, so that memory from one of ours
// never reaches the runtime's own delete (the sanitizers would call that a
// mismatch).

#include "FailingAllocator.h"

#include <cstdlib>
#include <new>

namespace {

long countdown = -1; // allocations left before the one that fails; -1 none
bool reached = false;

void* allocate(std::size_t size) noexcept {
    if (countdown == 0) {
        countdown = -1;
        reached = true;
        return nullptr;
    }
    if (countdown > 0)
        --countdown;
    return std::malloc(size != 0 ? size : 1);
}

} // namespace

FailingAllocation::FailingAllocation(long which) {
    reached = false;
    countdown = which;
}

FailingAllocation::~FailingAllocation() {
    countdown = -1;
}

bool FailingAllocation::failed() const {
    return reached;
}

void* operator new(std::size_t size) {
    if (void* p = allocate(size))
        return p;
    throw std::bad_alloc();
}

void* operator new[](std::size_t size) {
    if (void* p = allocate(size))
        return p;
    throw std::bad_alloc();
}

void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    return allocate(size);
}

void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
    return allocate(size);
}

void operator delete(void* p) noexcept {
    std::free(p);
}

void operator delete[](void* p) noexcept {
    std::free(p);
}

void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}

void operator delete[](void* p, std::size_t) noexcept {
    std::free(p);
}

void operator delete(void* p, const std::nothrow_t&) noexcept {
    std::free(p);
}

void operator delete[](void* p, const std::nothrow_t&) noexcept {
    std::free(p);
}
