// The list sort whose exact order the building generator depends on: an unstable introspective sort (insertion sort
// for short ranges, median-of-three quicksort, heapsort past the depth limit). std::sort would order equal entries
// differently and so change the buildings.
#pragma once

#include <bit>
#include <cstddef>
#include <utility>
#include <vector>

namespace marlow {

namespace detail {

template <class T, class Comparison>
class IntroSorter {
public:
    IntroSorter(std::vector<T>& list, Comparison& comparison) : a_(list), compare_(comparison) {}

    void Sort(ptrdiff_t lo, ptrdiff_t hi, int depthLimit) {
        while (hi > lo) {
            const ptrdiff_t size = hi - lo + 1;
            if (size <= InsertionLimit) {
                if (size == 2) {
                    SwapIfGreater(lo, hi);
                } else if (size == 3) {
                    SwapIfGreater(lo, hi - 1);
                    SwapIfGreater(lo, hi);
                    SwapIfGreater(hi - 1, hi);
                } else {
                    InsertionSort(lo, hi);
                }
                return;
            }
            if (depthLimit == 0) {
                Heapsort(lo, hi);
                return;
            }
            --depthLimit;
            const ptrdiff_t p = Partition(lo, hi);
            Sort(p + 1, hi, depthLimit);
            hi = p - 1;
        }
    }

private:
    static constexpr ptrdiff_t InsertionLimit = 16;

    bool Less(const T& x, const T& y) { return compare_(x, y) < 0; }

    void SwapIfGreater(ptrdiff_t i, ptrdiff_t j) {
        if (i != j && compare_(a_[i], a_[j]) > 0) std::swap(a_[i], a_[j]);
    }

    void InsertionSort(ptrdiff_t lo, ptrdiff_t hi) {
        for (ptrdiff_t i = lo; i < hi; ++i) {
            ptrdiff_t j = i;
            T moving = std::move(a_[i + 1]);
            while (j >= lo && Less(moving, a_[j])) {
                a_[j + 1] = std::move(a_[j]);
                --j;
            }
            a_[j + 1] = std::move(moving);
        }
    }

    ptrdiff_t Partition(ptrdiff_t lo, ptrdiff_t hi) {
        const ptrdiff_t mid = lo + (hi - lo) / 2;
        SwapIfGreater(lo, mid);
        SwapIfGreater(lo, hi);
        SwapIfGreater(mid, hi);
        T pivot = a_[mid];
        std::swap(a_[mid], a_[hi - 1]);
        ptrdiff_t left = lo, right = hi - 1;
        while (left < right) {
            // The bounds never bind for a consistent comparison (the median of three and the pivot stop both scans);
            // they keep an inconsistent one inside the list.
            while (left < hi - 1 && Less(a_[++left], pivot)) {}
            while (right > lo && Less(pivot, a_[--right])) {}
            if (left >= right) break;
            std::swap(a_[left], a_[right]);
        }
        if (left != hi - 1) std::swap(a_[left], a_[hi - 1]);
        return left;
    }

    void Heapsort(ptrdiff_t lo, ptrdiff_t hi) {
        const ptrdiff_t n = hi - lo + 1;
        for (ptrdiff_t i = n / 2; i >= 1; --i)
            DownHeap(i, n, lo);
        for (ptrdiff_t i = n; i > 1; --i) {
            std::swap(a_[lo], a_[lo + i - 1]);
            DownHeap(1, i - 1, lo);
        }
    }

    void DownHeap(ptrdiff_t i, ptrdiff_t n, ptrdiff_t lo) {
        T sifted = std::move(a_[lo + i - 1]);
        while (i <= n / 2) {
            ptrdiff_t child = 2 * i;
            if (child < n && Less(a_[lo + child - 1], a_[lo + child])) ++child;
            if (!Less(sifted, a_[lo + child - 1])) break;
            a_[lo + i - 1] = std::move(a_[lo + child - 1]);
            i = child;
        }
        a_[lo + i - 1] = std::move(sifted);
    }

    std::vector<T>& a_;
    Comparison& compare_;
};

} // namespace detail

// Sorts the list in place. `comparison(x, y)` is negative when x goes first, positive when y does, 0 when either may.
template <class T, class Comparison>
void ListSort(std::vector<T>& list, Comparison comparison) {
    const size_t n = list.size();
    if (n < 2) return;
    const int depthLimit = 2 * (std::bit_width(n) - 1 + 1); // 2 × (floor(log2 n) + 1)
    detail::IntroSorter<T, Comparison>(list, comparison).Sort(0, static_cast<ptrdiff_t>(n) - 1, depthLimit);
}

} // namespace marlow
