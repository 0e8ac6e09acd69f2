#pragma once
// The program's growable array: std::vector with an index test on every element access. A bad
// index is a program fault that must not bring the frame down: it is reported, the orderly close
// is asked for, and the caller gets element 0 so that the current frame can finish. An empty
// vector hands out a default element instead, reset before each use, so even that case never
// throws or reads outside the array.
#include <string>
#include <vector>

namespace vector_detail {

// Writes "err Vector外参照 [index] ( size , 16 )" to the trace log and the report and asks for the
// close.
void ReportBadIndex(long long index, long long size);

} // namespace vector_detail

template <typename T>
class Vector : public std::vector<T> {
public:
    using std::vector<T>::vector;

    T& operator[](int index) { return Checked(index); }
    const T& operator[](int index) const { return const_cast<Vector*>(this)->Checked(index); }

    // The test itself, for call sites that only ask whether an index is good.
    [[nodiscard]] bool IsValidIndex(int index) const
    {
        return index >= 0 && static_cast<std::size_t>(index) < this->size();
    }

private:
    T& Checked(int index)
    {
        if (IsValidIndex(index))
            return this->data()[index];
        vector_detail::ReportBadIndex(index, static_cast<long long>(this->size()));
        if (!this->empty())
            return this->data()[0];
        thread_local T standIn{};
        standIn = T{};
        return standIn;
    }
};
