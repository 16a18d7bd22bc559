/*
 * Ties each object's lifetime to the cell its references watch.
 */
#include "kiln/core/object.h"

namespace kiln {

Object::Object() : liveness_(std::make_shared<detail::Liveness>()) {
    liveness_->object = this;
}

Object::~Object() {
    liveness_->object = nullptr;
}

}  // namespace kiln
