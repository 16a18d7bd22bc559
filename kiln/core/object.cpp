#include "kiln/core/object.h"

namespace kiln {

namespace {
// Ids count up from 1; 0 means "no object". Wrapping after four billion objects is harmless
// because ids only need to be unique among objects that are alive at the same time.
std::uint32_t nextInstanceId() {
    static std::uint32_t next = 0;
    if (++next == 0) ++next;
    return next;
}
}  // namespace

Object::Object() : id_(nextInstanceId()), liveness_(std::make_shared<detail::Liveness>()) {
    liveness_->object = this;
}

Object::~Object() {
    liveness_->object = nullptr;
}

}  // namespace kiln
