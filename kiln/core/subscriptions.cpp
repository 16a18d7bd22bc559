/*
 * Adds and removes a component's event links as one group, with a flag that makes repeated calls
 * harmless.
 */
#include "kiln/core/subscriptions.h"

#include "kiln/base/assert.h"
#include "kiln/core/component.h"

namespace kiln {

Subscriptions::Subscriptions(Component* owner, std::initializer_list<Subscription> links)
    : owner_(owner), links_(links) {
    if (!KILN_ASSERT(!owner_->subscriptions_,
                     owner_->typeName() +
                         ": a component holds one Subscriptions member; the second is ignored")) {
        // Without an owner this member never connects, and its destructor leaves the first
        // member's registration alone.
        owner_ = nullptr;
        return;
    }
    owner_->subscriptions_ = this;
}

Subscriptions::~Subscriptions() {
    disconnect();
    if (owner_) owner_->subscriptions_ = nullptr;
}

void Subscriptions::connect() {
    if (connected_ || !owner_) return;
    // Set before the links run, so disconnect still goes through them if one throws.
    connected_ = true;
    for (const Subscription& link : links_) link.connect_(*owner_, true);
}

void Subscriptions::disconnect() {
    if (!connected_) return;
    connected_ = false;
    for (const Subscription& link : links_) link.connect_(*owner_, false);
}

}  // namespace kiln
