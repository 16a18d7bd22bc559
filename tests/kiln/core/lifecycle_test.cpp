/*
 * Records the order in which the engine runs component callbacks, and checks what becomes of
 * references, searches, ids and methods called by name. Probe components write "tag.Callback"
 * entries to a shared journal; a test changes objects or runs a frame, then takes the journal and
 * compares it whole, so an additional or misplaced callback fails as well. Hooks such as onUpdate
 * let a test act from inside a callback. The tests of failing callbacks read the captured log,
 * since the engine reports those errors there and carries on.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <utility>

#include "kiln/base/log.h"
#include "kiln/core/engine.h"
#include "kiln/core/type_registry.h"
#include "probe.h"

namespace kiln::testing {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

class Lifecycle : public ::testing::Test {
protected:
    void SetUp() override {
        Probe::registerType();
        Probe::journal().clear();
    }
    // Hands out the journal and leaves it empty, so each expectation covers only what happened
    // since the previous take. A bare call discards entries a test does not care about.
    std::vector<std::string> take() { return std::exchange(Probe::journal(), {}); }
    Probe& probe(SceneObject& object, std::string tag) {
        // On an active object Awake and OnEnable run inside addComponent, before the tag is set,
        // and are recorded under the default tag. Tests that need the tag in those entries make
        // the object inactive first.
        Probe& added = object.addComponent<Probe>();
        added.tag = std::move(tag);
        return added;
    }

    Engine engine;
};

TEST_F(Lifecycle, ANewComponentRunsAwakeEnableThenStartBeforeItsFirstUpdate) {
    SceneObject& object = engine.createObject("thing");
    Probe& p = object.addComponent<Probe>();
    p.tag = "a";  // set after Awake ran: the first two entries keep the default tag
    EXPECT_THAT(take(), ElementsAre("probe.Awake", "probe.OnEnable"));

    // 1/60 s frames: the first frame has no fixed step due yet, the second has one.
    engine.frame();
    EXPECT_THAT(take(), ElementsAre("a.Start", "a.Update", "a.LateUpdate"));
    engine.frame();
    EXPECT_THAT(take(), ElementsAre("a.FixedUpdate", "a.Update", "a.LateUpdate"));
}

TEST_F(Lifecycle, InactiveObjectsWakeOnlyWhenActivated) {
    SceneObject& parent = engine.createObject("parent");
    parent.setActive(false);
    SceneObject& child = engine.createObject("child", &parent.node());
    probe(child, "c");
    engine.frame();
    EXPECT_THAT(take(), IsEmpty());
    // The child's own switch stays on; only the parent's state keeps it asleep.
    EXPECT_TRUE(child.activeSelf());
    EXPECT_FALSE(child.activeInHierarchy());

    parent.setActive(true);
    EXPECT_THAT(take(), ElementsAre("c.Awake", "c.OnEnable"));
    parent.setActive(false);
    EXPECT_THAT(take(), ElementsAre("c.OnDisable"));
    engine.frame();
    EXPECT_THAT(take(), IsEmpty()) << "no Start or Update while inactive";
    // Awake is not repeated on the second activation. Start, which had no chance to run while the
    // object was active before, comes with the next frame.
    parent.setActive(true);
    engine.frame();
    EXPECT_THAT(take(), ElementsAre("c.OnEnable", "c.Start", "c.Update", "c.LateUpdate"));
}

TEST_F(Lifecycle, DisabledComponentAwakesButWaitsForEnableBeforeStart) {
    SceneObject& object = engine.createObject("thing");
    // Keeps the component asleep until its tag is set and it is disabled; on an active object
    // OnEnable would already have run.
    object.setActive(false);
    Probe& p = probe(object, "p");
    p.setEnabled(false);
    object.setActive(true);
    engine.frame();
    EXPECT_THAT(take(), ElementsAre("p.Awake"));
    p.setEnabled(true);
    engine.frame();
    EXPECT_THAT(take(), ElementsAre("p.OnEnable", "p.Start", "p.Update", "p.LateUpdate"));
    p.setEnabled(false);
    EXPECT_THAT(take(), ElementsAre("p.OnDisable"));
}

TEST_F(Lifecycle, DestroyTakesEffectAtTheEndOfTheFrame) {
    SceneObject& object = engine.createObject("thing");
    Probe& p = probe(object, "p");
    Ref<Probe> ref(p);
    engine.frame();
    take();
    // The request comes in the middle of Update, yet LateUpdate still runs in that frame;
    // OnDisable and OnDestroy follow it.
    p.onUpdate = [&](Probe& self) { self.gameObject().engine().Destroy(self.gameObject()); };
    engine.frame();
    EXPECT_THAT(take(), ElementsAre("p.FixedUpdate", "p.Update", "p.LateUpdate", "p.OnDisable",
                                    "p.OnDestroy"));
    EXPECT_FALSE(ref);
    engine.frame();
    EXPECT_THAT(take(), IsEmpty());
}

TEST_F(Lifecycle, DestroyImmediateEndsTheObjectAtOnceAndChildrenWithIt) {
    SceneObject& parent = engine.createObject("parent");
    SceneObject& child = engine.createObject("child", &parent.node());
    probe(parent, "p");
    probe(child, "c");
    Ref<SceneObject> childRef(child);
    take();
    // OnDisable goes from parent to child, OnDestroy from child to parent, so a parent is still
    // there while its child is being destroyed.
    engine.DestroyImmediate(parent);
    // Every OnDisable comes before any OnDestroy.
    EXPECT_THAT(take(), ElementsAre("p.OnDisable", "c.OnDisable", "c.OnDestroy", "p.OnDestroy"));
    EXPECT_FALSE(childRef);
    engine.frame();
    EXPECT_THAT(take(), IsEmpty());
}

TEST_F(Lifecycle, ObjectsCreatedDuringUpdateStartOnTheNextFrame) {
    SceneObject& spawner = engine.createObject("spawner");
    Probe& p = probe(spawner, "s");
    bool spawned = false;
    p.onUpdate = [&](Probe& self) {
        // Without this guard every later Update would create another object and the journal of the
        // second frame would not match.
        if (spawned) return;
        spawned = true;
        SceneObject& born = self.gameObject().engine().createObject("born");
        Probe& child = born.addComponent<Probe>();
        child.tag = "b";
    };
    take();
    engine.frame();
    // The new object wakes at once, inside the spawner's Update, and its entries carry the default
    // tag because "b" is set afterwards. It takes no part in the rest of this frame, not even in
    // LateUpdate.
    EXPECT_THAT(take(), ElementsAre("s.Start", "s.Update", "probe.Awake", "probe.OnEnable",
                                    "s.LateUpdate"));
    engine.frame();
    // The new component has no FixedUpdate here although the spawner has one: the fixed step comes
    // before Start, and a component that has not started is left out.
    EXPECT_THAT(take(), ElementsAre("s.FixedUpdate", "b.Start", "s.Update", "b.Update",
                                    "s.LateUpdate", "b.LateUpdate"));
}

TEST_F(Lifecycle, AComponentDisabledByAnEarlierOneInTheSameFrameGetsNoUpdate) {
    SceneObject& a = engine.createObject("a");
    SceneObject& b = engine.createObject("b");
    Probe& first = probe(a, "a");
    Probe& second = probe(b, "b");
    engine.frame();
    take();
    // The first component runs before the second, so the change takes hold within the same Update
    // pass. The second has already had its FixedUpdate, then gets OnDisable and neither Update nor
    // LateUpdate.
    first.onUpdate = [&](Probe&) { second.setEnabled(false); };
    engine.frame();
    EXPECT_THAT(take(), ElementsAre("a.FixedUpdate", "b.FixedUpdate", "a.Update", "b.OnDisable",
                                    "a.LateUpdate"));
}

TEST_F(Lifecycle, ActivatingAnObjectDuringAwakeOfAnotherWorks) {
    SceneObject& sleeper = engine.createObject("sleeper");
    sleeper.setActive(false);
    probe(sleeper, "z");
    SceneObject& waker = engine.createObject("waker");
    waker.setActive(false);
    Probe& w = probe(waker, "w");
    // The sleeper goes through its whole wake-up inside the waker's Awake, which is why both z
    // entries stand between w.Awake and w.OnEnable.
    w.onAwake = [&](Probe&) { sleeper.setActive(true); };
    waker.setActive(true);
    EXPECT_THAT(take(), ElementsAre("w.Awake", "z.Awake", "z.OnEnable", "w.OnEnable"));
}

TEST_F(Lifecycle, AMissingReferenceFailsOnlyThatCallbackWithOneLine) {
    SceneObject& object = engine.createObject("Gate");
    Probe& broken = probe(object, "broken");
    Probe& healthy = probe(engine.createObject("Other"), "healthy");
    (void)healthy;
    broken.onUpdate = [](Probe& self) {
        // The arrow on an unset reference throws, so the assignment after it is not reached and
        // the tag stays "broken".
        self.target->setActive(false);  // never set by the designer
        self.tag = "unreachable";
    };
    engine.frame();
    take();
    // The hook was set before the first frame and fails there too. Capturing only from here on
    // leaves the one line that belongs to the second frame.
    LogCapture capture;
    engine.frame();
    EXPECT_EQ(broken.tag, "broken");
    ASSERT_EQ(capture.lines().size(), 1u);
    EXPECT_EQ(capture.lines()[0].level, LogLevel::Error);
    EXPECT_EQ(capture.lines()[0].text,
              "Probe on 'Gate': Update: field 'target' is not set or its object was destroyed");
    // The failure ends that one Update only: the other component still gets its own, and the
    // broken one goes on to LateUpdate.
    EXPECT_THAT(take(), ElementsAre("broken.FixedUpdate", "healthy.FixedUpdate", "broken.Update",
                                    "healthy.Update", "broken.LateUpdate", "healthy.LateUpdate"));
}

TEST_F(Lifecycle, AnIndexOutOfRangeNamesTheListAndTheIndex) {
    Probe& p = probe(engine.createObject("Level"), "p");
    p.targets.resize(2);
    // With two elements the valid indexes are 0 and 1. The access goes through kiln::at, whose
    // check yields the size and the index named in the message.
    p.onStart = [](Probe& self) { kiln::at(self.targets, 5)->setLocalPosition({}); };
    LogCapture capture;
    engine.frame();
    ASSERT_EQ(capture.lines().size(), 1u);
    EXPECT_EQ(capture.lines()[0].text,
              "Probe on 'Level': Start: field 'targets': index 5 is out of range (size 2)");
}

TEST_F(Lifecycle, AnEmptyElementOfAListIsNamedWithItsIndex) {
    Probe& p = probe(engine.createObject("Level"), "p");
    p.targets.resize(3);
    // Index 1 is within the three elements, so it is the empty reference stored there that fails,
    // and the message gives its place in the list.
    p.onStart = [](Probe& self) { self.targets[1]->setLocalPosition({}); };
    LogCapture capture;
    engine.frame();
    ASSERT_EQ(capture.lines().size(), 1u);
    EXPECT_EQ(capture.lines()[0].text,
              "Probe on 'Level': Start: field 'targets[1]' is not set or its object was "
              "destroyed");
}

TEST_F(Lifecycle, FindsComponentsOnAncestorsDescendantsAndInTheScenes) {
    SceneObject& root = engine.createObject("root");
    SceneObject& middle = engine.createObject("middle", &root.node());
    SceneObject& leaf = engine.createObject("leaf", &middle.node());
    Probe& atMiddle = probe(middle, "m");
    EXPECT_EQ(leaf.getComponentInParent<Probe>(), &atMiddle);
    EXPECT_EQ(root.getComponentInChildren<Probe>(), &atMiddle);
    // Looks at the object itself only, unlike the two searches above, which walk up or down the
    // hierarchy.
    EXPECT_EQ(root.getComponent<Probe>(), nullptr);
    EXPECT_EQ(engine.findObjectOfType<Probe>(), &atMiddle);

    // Searches pass over inactive objects by default; the argument true includes them, from a
    // given object as well as across the engine.
    middle.setActive(false);
    EXPECT_EQ(root.getComponentInChildren<Probe>(), nullptr);
    EXPECT_EQ(root.getComponentInChildren<Probe>(true), &atMiddle);
    EXPECT_EQ(engine.findObjectOfType<Probe>(), nullptr);
    EXPECT_EQ(engine.findObjectOfType<Probe>(true), &atMiddle);
}

TEST_F(Lifecycle, InstanceIdsAreUniqueAndRefsSurviveOnlyAsLongAsTheirObject) {
    SceneObject& a = engine.createObject("a");
    SceneObject& b = engine.createObject("b");
    EXPECT_NE(a.instanceId(), b.instanceId());
    Ref<SceneNode> node(b.node());
    EXPECT_EQ(node.get(), &b.node());
    engine.Destroy(b);
    EXPECT_TRUE(node) << "Destroy is deferred to the end of the frame";
    engine.frame();
    EXPECT_FALSE(node);
    // Using an expired reference throws instead of reaching the destroyed node. No engine callback
    // surrounds this call, so the exception arrives in the test itself.
    EXPECT_THROW(node->setLocalPosition({}), MissingReference);
}

TEST_F(Lifecycle, EachEngineCountsItsInstanceIdsFromTheStart) {
    // So that whatever an engine keys or orders by id goes the same way however many engines
    // came before it in the process.
    auto ids = [](Engine& fresh) {
        SceneObject& object = fresh.createObject("a");
        Component& component = object.addComponent<Probe>();
        return std::make_pair(object.instanceId(), component.instanceId());
    };
    Engine first;
    const auto firstIds = ids(first);
    Engine second;
    // The first engine still exists here, so equal pairs mean that each engine has a counter of
    // its own, not one that is reset when an engine ends.
    EXPECT_EQ(ids(second), firstIds);
    // An object and its component must not share an id, even though the two are of different
    // kinds.
    EXPECT_NE(firstIds.first, firstIds.second);
    EXPECT_NE(firstIds.first, 0u) << "0 names no object";
}

}  // namespace
}  // namespace kiln::testing

namespace kiln::testing {
namespace {

class Receiver : public Component {
public:
    static void describe(TypeBuilder<Receiver>& type) {
        // Both methods take one argument, an int and a string, so the calls below cover two kinds
        // of argument through the same interface.
        type.method("Count", &Receiver::Count).method("Name", &Receiver::Name);
    }
    int count = 0;
    std::string name;
    void Count(int value) { count += value; }
    void Name(const std::string& value) { name = value; }
};

TEST(CallableMethods, MethodsWithOneArgumentAreFoundAndCalledByName) {
    TypeRegistry::global().add<Receiver>("Receiver");
    Engine engine;
    Receiver& receiver = engine.createObject("r").addComponent<Receiver>();
    const TypeInfo& type = *receiver.typeInfo();
    const ArgumentMethod* count = type.findArgumentMethod("Count");
    ASSERT_NE(count, nullptr);
    // A method records the kind of argument it takes as the index of a MethodArgument; one made
    // from an int gives the index expected for Count.
    EXPECT_EQ(count->argument, MethodArgument(0).index());
    count->call(receiver, MethodArgument(3));
    type.findArgumentMethod("Name")->call(receiver, MethodArgument(std::string("gate")));
    EXPECT_EQ(receiver.count, 3);
    EXPECT_EQ(receiver.name, "gate");
    EXPECT_EQ(type.findArgumentMethod("Missing"), nullptr);
    // Methods with an argument are kept apart from those without, so a caller that has no value to
    // pass cannot pick one by mistake.
    EXPECT_EQ(type.findMethod("Count"), nullptr) << "not callable without its argument";
}

}  // namespace
}  // namespace kiln::testing
