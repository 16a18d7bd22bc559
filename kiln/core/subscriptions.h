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
// A component whose events' classes should stay out of its header initialises the member in its
// constructor, in the .cpp: `CoinCounter::CoinCounter() : m_subscriptions(this, {...}) {}`.
//
// A link may also go to an event of the component itself, `{&Button::onClick, &Clicker::OnClick}`,
// or to an event of the object that one of the component's designer-set
// references names, `{&Menu::btnPlay, &kiln::ui::Button::onClick, &Menu::OnClickPlay}`: the
// reference is read when the links are added (an empty one is reported as an error of the
// field, like any empty reference in OnEnable), and the link is removed from that same object,
// unless it has been destroyed since.
//
// TargetSubscriptions links the methods of another component (say the view a screen controller
// created) for as long as its holder decides: from link() until unlink(), which a holder whose
// links end with it calls in its OnDestroy; the member's own end removes whatever is left.
//
// The events keep their own rules (kiln/core/event.h): a subscriber destroyed while an event is
// being raised is skipped, never called.
#pragma once

#include <functional>
#include <initializer_list>
#include <type_traits>
#include <vector>

#include "kiln/core/event.h"
#include "kiln/core/ref.h"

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

    // A link to an event of the owner itself (one it inherits, say a button's onClick).
    template <class C, class Source, class... Args>
    Subscription(Event<Args...> Source::*event, void (C::*method)(Args...))
        : connect_([event, method](Component& owner, bool on) {
              static_assert(std::is_base_of_v<Source, C> && std::is_base_of_v<Component, C>);
              C* subscriber = static_cast<C*>(&owner);
              if (on) {
                  (subscriber->*event).add(subscriber, method);
              } else {
                  (subscriber->*event).remove(subscriber, method);
              }
          }) {}

    // A link to `event` of the object `source` names at the moment the links are added.
    template <class C, class Source, class... Args>
    Subscription(Ref<Source> C::*source, Event<Args...> Source::*event, void (C::*method)(Args...))
        : connect_(
              [source, event, method, linked = Ref<Source>()](Component& owner, bool on) mutable {
                  static_assert(std::is_base_of_v<Component, C>);
                  C* subscriber = static_cast<C*>(&owner);
                  if (on) {
                      Source& named = *(subscriber->*source);  // an empty reference raises here
                      linked = Ref<Source>(&named);
                      (named.*event).add(subscriber, method);
                  } else if (Source* named = linked.get()) {
                      (named->*event).remove(subscriber, method);
                      linked.reset();
                  }
              }) {}

private:
    friend class Subscriptions;
    friend class TargetSubscriptions;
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

// Links of another component's methods, written as for Subscriptions, with that component's
// class in the method pointers: `{PlayerData::onMoneyUpdated, &IngameUIView::SetMoneyText}`.
class TargetSubscriptions {
public:
    explicit TargetSubscriptions(std::initializer_list<Subscription> links) : links_(links) {}
    ~TargetSubscriptions() { unlink(); }
    TargetSubscriptions(const TargetSubscriptions&) = delete;
    TargetSubscriptions& operator=(const TargetSubscriptions&) = delete;

    // Adds every link for `target`, in the order written, after removing those of an earlier
    // target. `target` must be of the class the methods belong to.
    void link(Component& target);
    // Removes them, in the same order; nothing to do when the target has been destroyed, whose
    // links the events drop by themselves.
    void unlink();

private:
    std::vector<Subscription> links_;
    Ref<Component> target_;
};

}  // namespace kiln
