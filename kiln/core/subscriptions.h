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
// ListenerLinks, SourceLinks and FunctionLinks are lists of links declared once and linked and
// unlinked on demand, for listeners that are not components or whose holder says when:
//  - ListenerLinks<L>: static events to methods of an L, `{PlayerData::onMoneyUpdated,
//    &IngameUIView::SetMoneyText}`; link(listener) and unlink(listener).
//  - SourceLinks<S, L>: events that are members of an S to methods of an L, `{&Model::onClose,
//    &IListener::OnClickClose}`; link(source, listener) and unlink(source, listener).
//  - FunctionLinks: static events to free functions, `{Coin::onCollect, &Wallet::OnCoin}`.
// They keep no state: link() adds every link once more, in the order written (so linking twice
// makes each method run twice, as with two adds), and unlink() removes one of each, in the same
// order, touching no other subscriber of the events.
//
// The events keep their own rules (kiln/core/event.h): a subscriber destroyed while an event is
// being raised is skipped, never called.
#pragma once

#include <functional>
#include <initializer_list>
#include <type_traits>
#include <utility>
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

namespace detail {
// Adds the callback `callback...` names to `event`, or removes one such entry.
template <class... Args, class... Callback>
void linkOrUnlink(Event<Args...>& event, bool on, Callback... callback) {
    if (on) {
        event.add(callback...);
    } else {
        event.remove(callback...);
    }
}

// The add-or-remove functions of `links`, in the order written.
template <class Link>
auto connects(std::initializer_list<Link> links) {
    std::vector<decltype(Link::connect)> functions;
    for (const Link& link : links) functions.push_back(link.connect);
    return functions;
}

// A list of links, each adding or removing its callbacks given the objects `Objects...`.
template <class... Objects>
class LinkList {
public:
    using Link = std::function<void(Objects&..., bool)>;
    explicit LinkList(std::vector<Link> links) : links_(std::move(links)) {}
    void connect(Objects&... objects, bool on) const {
        for (const Link& link : links_) link(objects..., on);
    }

private:
    std::vector<Link> links_;
};
}  // namespace detail

template <class Listener>
class ListenerLinks {
public:
    struct Link {
        template <class... Args>
        Link(Event<Args...>& event, void (Listener::*method)(Args...))
            : connect([&event, method](Listener& listener, bool on) {
                  detail::linkOrUnlink(event, on, &listener, method);
              }) {}
        std::function<void(Listener&, bool)> connect;
    };

    ListenerLinks(std::initializer_list<Link> links) : links_(detail::connects(links)) {}
    void link(Listener& listener) const { links_.connect(listener, true); }
    void unlink(Listener& listener) const { links_.connect(listener, false); }

private:
    detail::LinkList<Listener> links_;
};

template <class Source, class Listener>
class SourceLinks {
public:
    struct Link {
        template <class... Args>
        Link(Event<Args...> Source::*event, void (Listener::*method)(Args...))
            : connect([event, method](Source& source, Listener& listener, bool on) {
                  detail::linkOrUnlink(source.*event, on, &listener, method);
              }) {}
        std::function<void(Source&, Listener&, bool)> connect;
    };

    SourceLinks(std::initializer_list<Link> links) : links_(detail::connects(links)) {}
    void link(Source& source, Listener& listener) const { links_.connect(source, listener, true); }
    void unlink(Source& source, Listener& listener) const {
        links_.connect(source, listener, false);
    }

private:
    detail::LinkList<Source, Listener> links_;
};

class FunctionLinks {
public:
    struct Link {
        template <class... Args>
        Link(Event<Args...>& event, void (*function)(Args...))
            : connect([&event, function](bool on) { detail::linkOrUnlink(event, on, function); }) {}
        std::function<void(bool)> connect;
    };

    FunctionLinks(std::initializer_list<Link> links) : links_(detail::connects(links)) {}
    void link() const { links_.connect(true); }
    void unlink() const { links_.connect(false); }

private:
    detail::LinkList<> links_;
};

}  // namespace kiln
