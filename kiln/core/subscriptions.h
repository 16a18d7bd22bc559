// Subscriptions: a component's links to static events, declared once as one member. The engine
// adds them all, in the order written, just before the component's OnEnable, and removes them
// all, in the same order, just after its OnDisable (which also runs before the component is
// destroyed). A component never writes a matching add and remove by hand, so it cannot forget
// the remove.
//
//   class CoinCounter : public kiln::Component {
//       void OnCoin(int value);
//       void OnLevelLoaded(kiln::SceneNode& start);
//       kiln::Subscriptions m_subscriptions{this, {
//           {Coin::onCollect, &CoinCounter::OnCoin},
//           {Level::onLevelLoaded, &CoinCounter::OnLevelLoaded},
//       }};
//   };
//
// The events keep their own rules (kiln/core/event.h): a subscriber destroyed while an event is
// being raised is skipped, never called.
#pragma once

#include <functional>
#include <initializer_list>
#include <type_traits>
#include <vector>

#include "kiln/core/event.h"

namespace kiln {

class Component;

// One link: an event and the method of the owning component it calls.
class Subscription {
public:
    template <class C, class... Args>
    Subscription(Event<Args...>& event, void (C::*method)(Args...))
        : connect_([&event, method](Component& owner, bool on) {
              static_assert(std::is_base_of_v<Component, C>);
              C* subscriber = static_cast<C*>(&owner);
              if (on) {
                  event.add(subscriber, method);
              } else {
                  event.remove(subscriber, method);
              }
          }) {}

private:
    friend class Subscriptions;
    std::function<void(Component&, bool)> connect_;
};

class Subscriptions {
public:
    // `owner` is the component this member belongs to; a component holds at most one.
    Subscriptions(Component* owner, std::initializer_list<Subscription> links);
    ~Subscriptions();
    Subscriptions(const Subscriptions&) = delete;
    Subscriptions& operator=(const Subscriptions&) = delete;

    // Called by the engine around OnEnable and OnDisable; each does nothing a second time.
    void connect();
    void disconnect();
    bool connected() const { return connected_; }

private:
    Component* owner_;
    std::vector<Subscription> links_;
    bool connected_ = false;
};

}  // namespace kiln
