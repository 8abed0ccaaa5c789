#pragma once
// The report's fixed tables are numbered from 1 (logical pages 1..12, sections 1..4,
// objects 1..300, physical pages 1..1024). This wrapper keeps that numbering and refuses
// an index outside the table with a clear error instead of touching memory.

#include "support/errors.h"

#include <array>

namespace morv {

template <class T, int N>
class one_based {
public:
    static constexpr int size() { return N; }
    static constexpr bool valid(int i) { return i >= 1 && i <= N; }

    T& operator[](int i) { return items_[check(i)]; }
    const T& operator[](int i) const { return items_[check(i)]; }

    auto begin() { return items_.begin(); }
    auto end() { return items_.end(); }
    auto begin() const { return items_.begin(); }
    auto end() const { return items_.end(); }

private:
    static std::size_t check(int i) {
        if (!valid(i))
            throw Error(QStringLiteral("Indice %1 fuori dall'intervallo 1..%2").arg(i).arg(N));
        return std::size_t(i - 1);
    }
    std::array<T, N> items_{};
};

} // namespace morv
