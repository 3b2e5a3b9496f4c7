#pragma once

#include <cstddef>
#include <iterator>

// What the compact lists of a scene share: they hand out their elements as
// values, made on request from what is kept.
namespace ASE {

// An input iterator over such a list, element by element in order.
template <class List, class Value>
class ValueIterator {
public:
    using iterator_category = std::input_iterator_tag;
    using value_type = Value;
    using difference_type = std::ptrdiff_t;
    using pointer = void;
    using reference = const Value;

    ValueIterator(const List& list, std::size_t index) : m_list(&list), m_index(index) {}
    const Value operator*() const { return (*m_list)[m_index]; }
    ValueIterator& operator++()
    {
        ++m_index;
        return *this;
    }
    friend bool operator==(const ValueIterator&, const ValueIterator&) = default;

private:
    const List* m_list;
    std::size_t m_index;
};

// Element by element, as the elements compare.
template <class List>
bool sameElements(const List& a, const List& b)
{
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (!(a[i] == b[i]))
            return false;
    }
    return true;
}

}  // namespace ASE
