// Event<Args...>: the game's static multicast callback list.
//  - Callbacks run in the order they were added; adding one twice makes it run twice.
//  - remove() takes out the most recently added equal entry, one per call; removing an absent
//    callback does nothing. Equal means the same method on the same object (or the same free
//    function).
//  - A raise calls the callbacks present when it began: changes made by a callback affect the
//    next raise, not the running one.
//  - A callback bound to an engine object (a component) that has since been destroyed is
//    skipped: nothing is ever called on a destroyed object.
#pragma once

#include <algorithm>
#include <array>
#include <cstring>
#include <exception>
#include <functional>
#include <type_traits>
#include <vector>

#include "kiln/core/object.h"

namespace kiln {

class Component;

namespace detail {
// Logs a callback that failed inside a raise; the raise goes on with the next callback.
void reportEventCallbackFailure(const Component* subscriber, std::exception_ptr error);
}  // namespace detail

template <class... Args>
class Event {
public:
    template <class C>
    void add(C* object, void (C::*method)(Args...)) {
        const Component* subscriber = nullptr;
        if constexpr (std::is_base_of_v<Component, C>) subscriber = object;
        std::shared_ptr<detail::Liveness> life;
        if constexpr (std::is_base_of_v<Object, C>) life = object->liveness();
        forgetDestroyed();
        entries_.push_back({object, keyOf(method), subscriber, std::move(life),
                            [object, method](Args... args) { (object->*method)(args...); }});
    }
    void add(void (*function)(Args...)) {
        entries_.push_back({nullptr, keyOf(function), nullptr, nullptr, function});
    }

    template <class C>
    void remove(C* object, void (C::*method)(Args...)) {
        removeLast(object, keyOf(method));
    }
    void remove(void (*function)(Args...)) { removeLast(nullptr, keyOf(function)); }

    void raise(Args... args) const {
        if (entries_.empty()) return;
        const std::vector<Entry> snapshot = entries_;
        for (const Entry& entry : snapshot) {
            if (entry.life && !entry.life->object) continue;  // its object was destroyed
            try {
                entry.call(args...);
            } catch (...) {
                detail::reportEventCallbackFailure(entry.subscriber, std::current_exception());
            }
        }
    }

    std::size_t size() const { return entries_.size(); }
    bool empty() const { return entries_.empty(); }
    void clear() { entries_.clear(); }

private:
    // Member-function pointers have no ordering, but their bytes identify them: the same
    // method on the same class always yields the same representation.
    using Key = std::array<unsigned char, 2 * sizeof(void*)>;

    template <class F>
    static Key keyOf(F callable) {
        static_assert(sizeof(F) <= sizeof(Key));
        Key key{};
        std::memcpy(key.data(), &callable, sizeof(F));
        return key;
    }

    struct Entry {
        const void* object;
        Key key;
        const Component* subscriber;             // for the error line when the callback fails
        std::shared_ptr<detail::Liveness> life;  // set for engine objects
        std::function<void(Args...)> call;
    };

    // Entries of destroyed objects never run again; dropping them keeps the list short.
    void forgetDestroyed() {
        std::erase_if(entries_, [](const Entry& e) { return e.life && !e.life->object; });
    }

    void removeLast(const void* object, const Key& key) {
        auto found = std::find_if(entries_.rbegin(), entries_.rend(), [&](const Entry& entry) {
            return entry.object == object && entry.key == key;
        });
        if (found != entries_.rend()) entries_.erase(std::next(found).base());
    }

    std::vector<Entry> entries_;
};

}  // namespace kiln
