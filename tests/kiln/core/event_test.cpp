/*
 * Fixes how an event treats its callbacks: order, duplicates, removal, changes made while it is
 * being raised, failures, and components destroyed in the meantime. The fixture tests append one
 * text per call to a shared list and compare the whole list, which checks order and number
 * together. The last two tests need an engine, because they concern callbacks of components, and
 * count calls instead.
 */
#include "kiln/core/event.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "kiln/base/log.h"
#include "kiln/core/engine.h"

namespace kiln::testing {
namespace {

using ::testing::ElementsAre;

std::vector<std::string> calls;

struct Listener {
    std::string name;
    void OnValue(int value) { calls.push_back(name + ":" + std::to_string(value)); }
    void Other(int value) { calls.push_back(name + " other:" + std::to_string(value)); }
};

void freeListener(int value) {
    calls.push_back("free:" + std::to_string(value));
}

class EventRules : public ::testing::Test {
protected:
    // The list is global and outlives a test, so entries of the previous one would otherwise show
    // up in the next.
    void SetUp() override { calls.clear(); }
    Event<int> event;
    Listener a{"a"}, b{"b"};
};

TEST_F(EventRules, CallbacksRunInTheOrderAddedAndDuplicatesRunTwice) {
    event.add(&a, &Listener::OnValue);
    event.add(&freeListener);
    event.add(&b, &Listener::OnValue);
    // Adding an equal entry again does not merge it with the first: a runs both first and last.
    event.add(&a, &Listener::OnValue);
    event.raise(7);
    EXPECT_THAT(calls, ElementsAre("a:7", "free:7", "b:7", "a:7"));
}

TEST_F(EventRules, RemoveTakesOutTheMostRecentEqualEntryOnly) {
    event.add(&a, &Listener::OnValue);
    event.add(&b, &Listener::OnValue);
    event.add(&a, &Listener::OnValue);
    // The entries are a, b, a. Taking out the last leaves a, b as expected below; taking out the
    // first would leave b, a.
    event.remove(&a, &Listener::OnValue);
    event.raise(1);
    EXPECT_THAT(calls, ElementsAre("a:1", "b:1"));
}

TEST_F(EventRules, EqualityIsTheSameMethodOnTheSameObject) {
    event.add(&a, &Listener::OnValue);
    event.add(&a, &Listener::Other);
    event.remove(&b, &Listener::OnValue);  // same method, other object
    event.remove(&a, &Listener::Other);    // same object, other method
    event.remove(&freeListener);           // never added
    event.raise(2);
    EXPECT_THAT(calls, ElementsAre("a:2"));
}

TEST_F(EventRules, ARaiseCallsTheCallbacksPresentWhenItBegan) {
    // Changes the event from inside its own callback: it takes itself out and adds another
    // listener while the raise is still going through the entries.
    struct SelfRemover {
        Event<int>* event;
        Listener* late;
        void OnValue(int value) {
            calls.push_back("self:" + std::to_string(value));
            event->remove(this, &SelfRemover::OnValue);
            event->add(late, &Listener::OnValue);
        }
    } remover{&event, &b};
    event.add(&remover, &SelfRemover::OnValue);
    event.add(&a, &Listener::OnValue);
    event.raise(1);
    EXPECT_THAT(calls, ElementsAre("self:1", "a:1")) << "the other callback still runs";
    calls.clear();
    // Only now do both changes show: the remover is gone, and b, added during the first raise,
    // runs after a.
    event.raise(2);
    EXPECT_THAT(calls, ElementsAre("a:2", "b:2"));
}

TEST_F(EventRules, RaisingAnEmptyEventDoesNothing) {
    event.raise(3);
    EXPECT_TRUE(calls.empty());
    EXPECT_TRUE(event.empty());
}

TEST(EventFailures, AFailingComponentCallbackIsLoggedAndTheRaiseGoesOn) {
    struct Thrower : Component {
        // Never set, so using it in the callback throws MissingReference.
        Ref<SceneObject> missing;
        void OnPing() { missing->setActive(true); }
    };
    Engine engine;
    Thrower& thrower = engine.createObject("Thrower").addComponent<Thrower>();
    Event<> ping;
    int after = 0;
    struct Counter {
        int* count;
        void OnPing() { ++*count; }
    } counter{&after};
    // The failing callback goes in first, so the counter reaching 1 shows that the raise went on
    // past it.
    ping.add(&thrower, &Thrower::OnPing);
    ping.add(&counter, &Counter::OnPing);
    LogCapture capture;
    ping.raise();
    EXPECT_EQ(after, 1);
    EXPECT_EQ(capture.countContaining("on 'Thrower': event callback"), 1u);
}

}  // namespace
}  // namespace kiln::testing

namespace kiln::testing {
namespace {

TEST(EventLiveness, CallbacksOfDestroyedComponentsAreSkipped) {
    struct Listener : Component {
        // The count is kept in the test, not in the component, so it can still be read once the
        // component is gone.
        int* calls;
        void OnPing() { ++*calls; }
    };
    Engine engine;
    int calls = 0;
    Listener& listener = engine.createObject("listener").addComponent<Listener>();
    listener.calls = &calls;
    Event<> ping;
    ping.add(&listener, &Listener::OnPing);
    ping.raise();
    engine.Destroy(listener.gameObject());
    engine.frame();  // gone, its memory freed, and it never unsubscribed
    ping.raise();
    EXPECT_EQ(calls, 1);
}

}  // namespace
}  // namespace kiln::testing
