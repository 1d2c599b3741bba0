#pragma once
// Makes one chosen allocation of the test program fail, to show that an
// allocation failure anywhere in a call gives an error result and never an
// exception out of the library. The program's operator new and delete are
// replaced for it (FailingAllocator.cpp); unarmed they only pass through to
// malloc and free.

// While it lives, the allocation numbered `which` from now (0: the next
// one) fails: the throwing forms throw std::bad_alloc, the nothrow forms
// give nothing. Later ones succeed again.
class FailingAllocation {
public:
    explicit FailingAllocation(long which);
    ~FailingAllocation();
    FailingAllocation(const FailingAllocation&) = delete;
    FailingAllocation& operator=(const FailingAllocation&) = delete;

    // The chosen allocation was reached (and failed).
    bool failed() const;
};
