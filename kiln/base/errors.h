// Engine errors raised inside a component callback. The callback dispatcher catches them,
// logs one line naming the component, its object and the field, and abandons that callback only.
#pragma once

#include <stdexcept>
#include <string>

namespace kiln {

// Base of the errors that end one callback and nothing else.
class CallbackError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// An empty Ref<T> was dereferenced. `source` is the address of the Ref itself, so the dispatcher
// can name the designer field that holds it.
class MissingReference : public CallbackError {
public:
    MissingReference(const void* source, const std::string& what)
        : CallbackError(what), source_(source) {}
    const void* source() const { return source_; }

private:
    const void* source_;
};

// An index outside a designer-set list (or another engine-checked sequence). `source` is the
// address of the list, for the same reason as above.
class IndexOutOfRange : public CallbackError {
public:
    IndexOutOfRange(const void* source, const std::string& what)
        : CallbackError(what), source_(source) {}
    const void* source() const { return source_; }

private:
    const void* source_;
};

// Checked element access for designer-set lists: throws IndexOutOfRange instead of reading past
// the end.
template <class Container>
decltype(auto) at(Container& list, long long index) {
    if (index < 0 || static_cast<unsigned long long>(index) >= list.size()) {
        throw IndexOutOfRange(&list, "index " + std::to_string(index) + " is out of range (size " +
                                         std::to_string(list.size()) + ")");
    }
    return list[static_cast<std::size_t>(index)];
}

}  // namespace kiln
