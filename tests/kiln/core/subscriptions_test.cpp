/*
 * Checks the ways of linking listeners to events: `Subscriptions`, which follows a component's
 * enabling and disabling, and the `ListenerLinks`, `SourceLinks` and `FunctionLinks` lists, which
 * are linked and unlinked by explicit calls. Handlers and callbacks write to one shared journal,
 * so its exact contents show who heard what and in which order. The sizes of the events show which
 * links remain. The static events and the journal outlive each test's engine, so the fixture
 * empties them before every test.
 */
#include "kiln/core/subscriptions.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "kiln/base/log.h"
#include "kiln/core/engine.h"
#include "kiln/core/type_registry.h"

namespace kiln::testing {
namespace {

using ::testing::ElementsAre;

std::vector<std::string> journal;

// These events belong to no object, so destroying an engine does not reset them. A link left by
// one test would be counted, and could be called, in the next.
struct Events {
    static inline Event<int> scored;
    static inline Event<> reset;
};

// Listens through one Subscriptions member and journals what it hears, and its own OnEnable
// and OnDisable, so the order of the links against those callbacks shows.
class SubscribedListener : public Component {
public:
    std::string tag = "l";
    void OnEnable() override {
        journal.push_back(tag + ".OnEnable scored=" + std::to_string(Events::scored.size()));
    }
    void OnDisable() override {
        journal.push_back(tag + ".OnDisable scored=" + std::to_string(Events::scored.size()));
    }
    void OnScored(int points) { journal.push_back(tag + ".scored " + std::to_string(points)); }
    void OnReset() { journal.push_back(tag + ".reset"); }

private:
    // Each entry pairs an event with the method to call on `this`. No method of the class links or
    // unlinks by hand; the member does it as the component is enabled and disabled.
    Subscriptions m_subscriptions{this,
                                  {
                                      {Events::scored, &SubscribedListener::OnScored},
                                      {Events::reset, &SubscribedListener::OnReset},
                                  }};
};

// Destroys another listener when it hears a score, before that listener's turn.
class Destroyer : public Component {
public:
    // Must be set before `scored` is raised, since the handler dereferences it unchecked.
    Component* victim = nullptr;
    void OnScored(int) {
        journal.push_back("destroyer.scored");
        // The destruction happens inside the raise, while the event is still walking its
        // listeners. That is the case the mid-raise tests need; a deferred destroy would let the
        // victim hear the score first.
        engine().DestroyImmediate(victim->gameObject());
    }

private:
    Subscriptions m_subscriptions{this, {{Events::scored, &Destroyer::OnScored}}};
};

// A component with an event of its own, which others reach through a reference.
class Bell : public Component {
public:
    Event<int> rung;
};

// Hears the bell its designer-set field names, and its own event.
class BellListener : public Component {
public:
    // Gives the field the name that the error line quotes when the reference is empty.
    static void describe(TypeBuilder<BellListener>& type) {
        type.field("bell", &BellListener::bell);
    }

    Ref<Bell> bell;
    Event<int> echoed;
    void OnEnable() override { journal.push_back("OnEnable"); }
    void OnRung(int times) { journal.push_back("rung " + std::to_string(times)); }
    void OnEcho(int times) { journal.push_back("echo " + std::to_string(times)); }

private:
    // The two entry forms differ in where the event lives. The first goes through the `bell`
    // reference to an event of another component, so it is resolved when the link is made; the
    // second names an event of the listener itself.
    Subscriptions m_subscriptions{this,
                                  {
                                      {&BellListener::bell, &Bell::rung, &BellListener::OnRung},
                                      {&BellListener::echoed, &BellListener::OnEcho},
                                  }};
};

class SubscriptionsTest : public ::testing::Test {
protected:
    // The engine member is already constructed at this point but holds no listeners yet, so
    // clearing the events drops no link that a test relies on.
    void SetUp() override {
        journal.clear();
        Events::scored.clear();
        Events::reset.clear();
    }
    Engine engine;
};

TEST_F(SubscriptionsTest, LinksFollowEnableAndDisableAroundTheComponentsOwnCallbacks) {
    SceneObject& object = engine.createObject("listener");
    SubscribedListener& listener = object.addComponent<SubscribedListener>();
    // Already linked when OnEnable runs, still linked when OnDisable runs.
    EXPECT_THAT(journal, ElementsAre("l.OnEnable scored=1"));

    Events::scored.raise(3);
    Events::reset.raise();
    // OnDisable still counts one link, and the count is zero once the call returns, so the link is
    // removed after the callback. The score of 4 therefore reaches nobody. Deactivating the object
    // further down has the same effect on the last reset.
    listener.setEnabled(false);
    Events::scored.raise(4);
    EXPECT_EQ(Events::scored.size(), 0u);
    listener.setEnabled(true);
    Events::scored.raise(5);
    object.setActive(false);
    Events::reset.raise();

    EXPECT_THAT(journal,
                ElementsAre("l.OnEnable scored=1", "l.scored 3", "l.reset", "l.OnDisable scored=1",
                            "l.OnEnable scored=1", "l.scored 5", "l.OnDisable scored=1"));
}

TEST_F(SubscriptionsTest, ADestroyedListenerLeavesNoLinkBehind) {
    SceneObject& object = engine.createObject("listener");
    object.addComponent<SubscribedListener>();
    engine.Destroy(object);
    // The frame gives the deferred `Destroy` time to take effect before the links are counted.
    engine.frame();
    EXPECT_EQ(Events::scored.size(), 0u);
    EXPECT_EQ(Events::reset.size(), 0u);
}

TEST_F(SubscriptionsTest, AListenerDestroyedMidRaiseIsNotCalledAndLeavesNoLink) {
    // Creation order matters: the destroyer is linked first and so is called first, while the
    // victim is still waiting for its turn.
    Destroyer& destroyer = engine.createObject("destroyer").addComponent<Destroyer>();
    SubscribedListener& victim = engine.createObject("victim").addComponent<SubscribedListener>();
    destroyer.victim = &victim;
    journal.clear();

    Events::scored.raise(1);
    // The victim's OnDisable counts two links, the destroyer's and its own, as its own is removed
    // after that callback. No "l.scored 1" follows, so the raise skips a listener that was
    // unlinked while it ran.
    EXPECT_THAT(journal, ElementsAre("destroyer.scored", "l.OnDisable scored=2"));
    EXPECT_EQ(Events::scored.size(), 1u) << "only the destroyer is still linked";
    EXPECT_EQ(Events::reset.size(), 0u);
}

TEST_F(SubscriptionsTest, ALinkThroughAReferenceStaysWithTheObjectItWasMadeTo) {
    Bell& first = engine.createObject("first").addComponent<Bell>();
    Bell& second = engine.createObject("second").addComponent<Bell>();
    SceneObject& object = engine.createObject("listener");
    // Adding the component to an inactive object holds back OnEnable and the linking until `bell`
    // has been set. On an active object the links would be made at once, through an empty
    // reference.
    object.setActive(false);
    BellListener& listener = object.addComponent<BellListener>();
    listener.bell = Ref<Bell>(&first);
    object.setActive(true);

    first.rung.raise(1);
    listener.echoed.raise(2);
    listener.bell = Ref<Bell>(&second);  // changed while linked: the link stays with `first`
    first.rung.raise(3);
    second.rung.raise(4);
    object.setActive(false);
    first.rung.raise(5);
    listener.echoed.raise(6);

    // The missing numbers matter as much as the present ones: 4 went to `second`, which was never
    // linked, and 5 and 6 came after the links were removed. Unlinking must use the bell
    // remembered at linking time, since `bell` now names another one.
    EXPECT_THAT(journal, ElementsAre("OnEnable", "rung 1", "echo 2", "rung 3"));
    EXPECT_EQ(first.rung.size(), 0u);
    EXPECT_EQ(second.rung.size(), 0u);
    EXPECT_EQ(listener.echoed.size(), 0u);
}

TEST_F(SubscriptionsTest, AnEmptyReferenceFailsAsInOnEnableWhichStillRuns) {
    TypeRegistry::global().add<BellListener>("BellListener");
    LogCapture capture;
    SceneObject& object = engine.createObject("listener");
    // The object is active, so the component is enabled inside this call with `bell` still empty.
    // The failed link is reported as one error, and OnEnable runs all the same.
    object.addComponent<BellListener>();
    EXPECT_EQ(capture.countLevel(LogLevel::Error), 1u) << ::testing::PrintToString(capture.texts());
    EXPECT_EQ(capture.countContaining("field 'bell'"), 1u)
        << ::testing::PrintToString(capture.texts());
    EXPECT_THAT(journal, ElementsAre("OnEnable"));
    object.setActive(false);
    EXPECT_EQ(capture.countLevel(LogLevel::Error), 1u) << "nothing to remove, nothing to report";
}

TEST_F(SubscriptionsTest, AReferencedObjectDestroyedWhileLinkedIsLeftAlone) {
    Bell& bell = engine.createObject("bell").addComponent<Bell>();
    SceneObject& object = engine.createObject("listener");
    object.setActive(false);
    object.addComponent<BellListener>().bell = Ref<Bell>(&bell);
    object.setActive(true);
    // The bell goes first and takes its event with it, so disabling the listener must not touch
    // the link's old source. The capture starts after this, so that it sees just what the
    // unlinking logs.
    engine.DestroyImmediate(bell.gameObject());
    LogCapture capture;
    object.setActive(false);
    EXPECT_TRUE(capture.lines().empty());
}

// A listener linked by its holder through a ListenerLinks list, which it also unlinks in its
// OnDestroy, as a screen's view does.
class Follower : public Component {
public:
    // One list serves all followers: it holds events and methods, and the listener is passed to
    // each `link` or `unlink` call. It is built on first use and then kept.
    static const ListenerLinks<Follower>& links() {
        static const ListenerLinks<Follower> list{{Events::scored, &Follower::OnScored},
                                                  {Events::reset, &Follower::OnReset}};
        return list;
    }
    std::string tag = "f";
    void OnScored(int points) { journal.push_back(tag + ".scored " + std::to_string(points)); }
    void OnReset() { journal.push_back(tag + ".reset"); }
    // There is no `Subscriptions` member here, so this call is what takes the links away when the
    // component is destroyed. It does no harm to a follower that was never linked.
    void OnDestroy() override { links().unlink(*this); }
};

TEST_F(SubscriptionsTest, ListenerLinksAddEachLinkPerCallAndUnlinkOnlyTheirOwn) {
    Follower& first = engine.createObject("first").addComponent<Follower>();
    Follower& second = engine.createObject("second").addComponent<Follower>();
    second.tag = "s";

    Follower::links().link(first);
    Follower::links().link(second);
    Follower::links().link(first);  // a second link: `first` hears each event twice
    Events::scored.raise(1);
    // One call takes away one link per entry, and it takes the latest: the list first, second,
    // first becomes first, second. That is why "f.reset" comes before "s.reset" below; removing
    // the earliest link would swap them.
    Follower::links().unlink(first);
    Events::reset.raise();
    Follower::links().unlink(first);
    Follower::links().unlink(first);  // nothing left of `first`: the others stay
    Events::scored.raise(2);

    EXPECT_THAT(journal, ElementsAre("f.scored 1", "s.scored 1", "f.scored 1", "f.reset", "s.reset",
                                     "s.scored 2"));
    EXPECT_EQ(Events::scored.size(), 1u);
    EXPECT_EQ(Events::reset.size(), 1u);
}

TEST_F(SubscriptionsTest, AListenerLinkedByListDestroyedMidRaiseIsNotCalledAndLeavesNoLink) {
    Destroyer& destroyer = engine.createObject("destroyer").addComponent<Destroyer>();
    Follower& victim = engine.createObject("victim").addComponent<Follower>();
    Follower::links().link(victim);
    destroyer.victim = &victim;

    // The victim is unlinked by its own OnDestroy in the middle of this raise, so it hears neither
    // this score nor the reset that follows.
    Events::scored.raise(1);
    Events::reset.raise();

    EXPECT_THAT(journal, ElementsAre("destroyer.scored"));
    EXPECT_EQ(Events::scored.size(), 1u) << "only the destroyer is still linked";
    EXPECT_EQ(Events::reset.size(), 0u);
}

// A model's events, heard by a listener that is not a component.
struct Panel {
    Event<> opened;
    Event<int> chosen;
};
struct PanelListener {
    std::string tag;
    void OnOpened() { journal.push_back(tag + ".opened"); }
    void OnChosen(int item) { journal.push_back(tag + ".chosen " + std::to_string(item)); }
};

TEST_F(SubscriptionsTest, SourceLinksLinkInOrderAndUnlinkExactlyWhatTheyLinked) {
    // Entries name members of `Panel`, not particular events, so the same list works for any panel
    // passed in. `chosen` is deliberately listed before `opened`, the reverse of their
    // declaration.
    const SourceLinks<Panel, PanelListener> links{{&Panel::chosen, &PanelListener::OnChosen},
                                                  {&Panel::opened, &PanelListener::OnOpened}};
    Panel panel;
    Panel otherPanel;
    PanelListener listener{"a"};
    PanelListener other{"b"};
    panel.opened.add(&other, &PanelListener::OnOpened);  // linked by hand, must survive

    links.link(panel, listener);
    links.link(otherPanel, listener);
    panel.chosen.raise(7);
    panel.opened.raise();
    // Removes the listener from this one panel. The hand-made link of `other` to `opened` stays,
    // which gives the second "b.opened", and `otherPanel` still delivers 8.
    links.unlink(panel, listener);
    panel.opened.raise();
    otherPanel.chosen.raise(8);

    EXPECT_THAT(journal,
                ElementsAre("a.chosen 7", "b.opened", "a.opened", "b.opened", "a.chosen 8"));
    EXPECT_EQ(panel.chosen.size(), 0u);
    EXPECT_EQ(panel.opened.size(), 1u);
    EXPECT_EQ(otherPanel.opened.size(), 1u);
}

int heardScores = 0;
void CountScore(int points) {
    heardScores += points;
}
// The weight of 100 lets one total tell the two functions apart: the hundreds count calls of this
// one and the units count calls of `CountScore`.
void CountScoreToo(int points) {
    heardScores += 100 * points;
}

TEST_F(SubscriptionsTest, FunctionLinksLinkOnceMorePerCallAndUnlinkOnlyTheirFunctions) {
    const FunctionLinks links{{Events::scored, &CountScore}};
    // The fixture does not reset this counter, so the test must do so itself.
    heardScores = 0;
    Events::scored.add(&CountScoreToo);
    links.link();
    links.link();
    Events::scored.raise(1);
    // Two links of `CountScore` and one of `CountScoreToo` give 2 * 1 + 100 = 102.
    EXPECT_EQ(heardScores, 102);
    links.unlink();
    links.unlink();
    // Two links were made, so the third call has nothing to remove and must leave `CountScoreToo`
    // alone. The next raise adds 100, for 202.
    links.unlink();
    Events::scored.raise(1);
    EXPECT_EQ(heardScores, 202);
    EXPECT_EQ(Events::scored.size(), 1u);
}

}  // namespace
}  // namespace kiln::testing
