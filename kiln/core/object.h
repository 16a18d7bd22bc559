// The base of every engine object: scene objects and components.
// An object has a 32-bit instance id, unique among the live objects of its engine (the engine
// gives it when the object joins it; 0 before that), and a liveness cell that Ref<T> watches so
// that references read as empty once the object is destroyed.
#pragma once

#include <cstdint>
#include <memory>

namespace kiln {

class Object;

namespace detail {
// Shared between an object and every Ref to it; the object clears it when it is destroyed.
struct Liveness {
    Object* object = nullptr;
};
}  // namespace detail

class Object {
public:
    Object();
    virtual ~Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    std::uint32_t instanceId() const { return id_; }
    // False once the object has been destroyed (its memory may live on until the frame ends).
    bool alive() const { return liveness_->object != nullptr; }
    const std::shared_ptr<detail::Liveness>& liveness() const { return liveness_; }

protected:
    // Ends the object's life as far as references and callbacks are concerned.
    void markDestroyed() { liveness_->object = nullptr; }
    // Given once, by the engine the object joins.
    void setInstanceId(std::uint32_t id) { id_ = id; }

private:
    std::uint32_t id_ = 0;
    std::shared_ptr<detail::Liveness> liveness_;
};

}  // namespace kiln
