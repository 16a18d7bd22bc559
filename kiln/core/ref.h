// Ref<T>: a weak reference to an engine object that reads as empty once the object is destroyed.
// Dereferencing an empty Ref throws MissingReference, which the callback dispatcher turns into
// one error line naming the component, its object and the field; raw pointers never outlive
// a frame.
#pragma once

#include <memory>
#include <string>
#include <type_traits>

#include "kiln/base/errors.h"
#include "kiln/core/object.h"

namespace kiln {

class SceneNode;

// How a Ref finds the liveness cell of its target. Scene nodes live and die with their object.
const std::shared_ptr<detail::Liveness>& livenessOf(const Object& object);
const std::shared_ptr<detail::Liveness>& livenessOf(const SceneNode& node);

template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* target) {
        if (target) {
            life_ = livenessOf(*target);
            ptr_ = target;
        }
    }
    Ref(T& target) : Ref(&target) {}
    template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    Ref(const Ref<U>& other) : Ref(static_cast<T*>(other.get())) {}

    // The target, or nullptr when it was never set or has been destroyed.
    T* get() const { return life_ && life_->object ? ptr_ : nullptr; }
    explicit operator bool() const { return get() != nullptr; }
    bool empty() const { return get() == nullptr; }

    // Checked access: throws MissingReference when empty.
    T& operator*() const { return checked(); }
    T* operator->() const { return &checked(); }

    void reset() {
        life_.reset();
        ptr_ = nullptr;
    }

    // Two Refs are equal when they name the same live object (or are both empty).
    friend bool operator==(const Ref& a, const Ref& b) { return a.get() == b.get(); }
    friend bool operator==(const Ref& a, const T* b) { return a.get() == b; }

private:
    T& checked() const {
        T* target = get();
        if (!target) {
            throw MissingReference(this, "reference is empty or its object was destroyed");
        }
        return *target;
    }

    std::shared_ptr<detail::Liveness> life_;
    T* ptr_ = nullptr;
};

// Dynamic cast that keeps liveness tracking.
template <class To, class From>
Ref<To> refCast(const Ref<From>& from) {
    return Ref<To>(dynamic_cast<To*>(from.get()));
}

}  // namespace kiln
