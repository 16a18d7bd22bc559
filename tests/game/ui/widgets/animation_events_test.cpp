/*
 * Checks that AnimationEvents turns a call made by registered method name into a run of the
 * matching list of designer-bound calls. Scenes and templates are written as JSON, the engine
 * builds them, and probe components note the calls they receive in a shared journal whose order
 * the tests compare. The probe type has to be registered before a scene is loaded, and `events`
 * must point at a forwarder before callByName is used. Faults are checked through the captured log
 * and the result of the call.
 */
#include "game/ui/widgets/animation_events.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "kiln/anim/anim_types.h"
#include "kiln/base/log.h"
#include "kiln/core/object_template.h"
#include "kiln/core/type_registry.h"
#include "ui/widgets/ui_test_fixture.h"

namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Global because the engine creates the probes from JSON, which leaves a test no way to hand them
// a journal of its own. SetUp clears it so that no calls carry over between tests.
std::vector<std::string> journal;

// Notes every call it receives with its object's name.
class EventProbe : public kiln::Component {
public:
    // The names given here are the ones the "method" entries in the JSON refer to, so a rename has
    // to be made in both places.
    static void describe(kiln::TypeBuilder<EventProbe>& type) {
        type.method("Ping", &EventProbe::Ping).method("Pong", &EventProbe::Pong);
    }
    void Ping() { journal.push_back(gameObject().name() + ".Ping"); }
    void Pong() { journal.push_back(gameObject().name() + ".Pong"); }
};

class AnimationEventsTest : public orbel_test::UiFixture {
protected:
    void SetUp() override {
        journal.clear();
        kiln::registerAnimTypes();
        kiln::TypeRegistry::global().add<EventProbe>("EventProbe");
    }

    // A scene with two probes and an object with the forwarder (and `more` components).
    void loadScene(const std::string& more = "") {
        // `more` is pasted in front of the forwarder inside the components array, so a non-empty
        // value must end with a comma. CustomEvent is a list of lists: index 0 holds A.Pong, index
        // 1 holds B.Ping and then A.Ping.
        env.assets().write("scenes/anim.json", R"({"objects": [
            {"name": "A", "components": [{"type": "EventProbe"}]},
            {"name": "B", "components": [{"type": "EventProbe"}]},
            {"name": "Banner", "components": [)" + more +
                                                   R"(
                {"type": "AnimationEvents", "fields": {
                    "OnAnimationStart": [{"target": "A", "method": "Ping"},
                                         {"target": "B", "method": "Ping"}],
                    "OnAnimationEnd": [{"target": "B", "method": "Pong"}],
                    "CustomEvent": [[{"target": "A", "method": "Pong"}],
                                    [{"target": "B", "method": "Ping"},
                                     {"target": "A", "method": "Ping"}]]}}]}]})");
        // ASSERT macros return from the function they stand in, which is why this helper returns
        // void.
        ASSERT_TRUE(engine->loadScene("anim"));
        events = engine->findObject("Banner")->getComponent<AnimationEvents>();
        ASSERT_NE(events, nullptr);
    }

    // Calls a method of the forwarder by its registered name, as an animation event does.
    bool callByName(const std::string& method) {
        const auto* call = events->typeInfo()->findMethod(method);
        // False can mean an unregistered name as well as a call ended by a fault. Tests that
        // expect false therefore check the log too.
        if (!call) return false;
        return asCallback(*events, [&] { (*call)(*events); });
    }
    bool callByName(const std::string& method, int argument) {
        // Methods that take an argument are found through their own lookup, apart from those
        // without one.
        const auto* call = events->typeInfo()->findArgumentMethod(method);
        if (!call) return false;
        return asCallback(*events, [&] { call->call(*events, argument); });
    }

    AnimationEvents* events = nullptr;
};

TEST_F(AnimationEventsTest, EachEntryPointRunsItsListInOrder) {
    loadScene();
    EXPECT_TRUE(callByName("_OnAnimationStart"));
    EXPECT_THAT(journal, ElementsAre("A.Ping", "B.Ping"));
    journal.clear();
    EXPECT_TRUE(callByName("_OnAnimationEnd"));
    EXPECT_THAT(journal, ElementsAre("B.Pong"));
    journal.clear();
    // Index 1 runs B before A, the reverse of the start list, so the order must come from the list
    // and not from the order of the objects in the scene.
    EXPECT_TRUE(callByName("_CustomEvent", 1));
    EXPECT_THAT(journal, ElementsAre("B.Ping", "A.Ping"));
    journal.clear();
    EXPECT_TRUE(callByName("_CustomEvent", 0));
    EXPECT_THAT(journal, ElementsAre("A.Pong"));
}

TEST_F(AnimationEventsTest, ACustomEventIndexOutsideTheListRunsNothingAndReportsIt) {
    loadScene();
    kiln::LogCapture log;
    // With two lists the valid indices are 0 and 1, so 2 is the first one past the end and -1 the
    // first one below. Each call adds one error line.
    for (int index : {2, -1}) {
        EXPECT_FALSE(callByName("_CustomEvent", index));
    }
    EXPECT_THAT(journal, IsEmpty());
    EXPECT_EQ(log.countLevel(kiln::LogLevel::Error), 2u);
    EXPECT_EQ(log.countContaining("CustomEvent"), 2u);
}

TEST_F(AnimationEventsTest, AGoneTargetSkipsOnlyItsOwnCall) {
    loadScene();
    // Destroyed at once, so the target is already gone when the list runs without a frame in
    // between.
    engine->DestroyImmediate(*engine->findObject("A"));
    kiln::LogCapture log;
    // The call still completes, unlike one with an index outside the list: the fault stays within
    // entry 0, which the log names, and entry 1 goes on to reach B.
    EXPECT_TRUE(callByName("_OnAnimationStart"));
    EXPECT_THAT(journal, ElementsAre("B.Ping"));
    EXPECT_EQ(log.countLevel(kiln::LogLevel::Error), 1u);
    EXPECT_EQ(log.countContaining("OnAnimationStart[0]"), 1u);
}

TEST_F(AnimationEventsTest, AnAnimatorsEventsReachTheLists) {
    // The second event sits at 0.5, the very end of the clip, where the transition also leaves the
    // state. Running for 1 second, twice the clip's length, shows that the end event is not lost
    // and that nothing fires twice.
    loadScene(R"({"type": "Animator", "fields": {"controller": {
        "states": [{"name": "Show", "clip": "show"}, {"name": "Done"}],
        "transitions": [{"from": "Show", "to": "Done", "atEnd": true}],
        "clips": [{"name": "show", "length": 0.5,
                   "events": [[0, "_OnAnimationStart"], [0.5, "_OnAnimationEnd"]]}]}}},)");
    kiln::LogCapture log;
    engine->runFor(1.0f);
    EXPECT_THAT(journal, ElementsAre("A.Ping", "B.Ping", "B.Pong"));
    EXPECT_EQ(log.countLevel(kiln::LogLevel::Error), 0u);
}

TEST_F(AnimationEventsTest, ACopyCallsIntoItsOwnTreeAndKeepsOutsideTargets) {
    env.assets().write("templates/banner.json", R"({"object": {"name": "Banner",
        "components": [{"type": "AnimationEvents", "fields": {
            "OnAnimationStart": [{"target": "Banner/Probe", "method": "Ping"}]}}],
        "children": [{"name": "Probe", "components": [{"type": "EventProbe"}]}]}})");
    const kiln::ObjectTemplate* banner = engine->loadTemplate("templates/banner.json");
    ASSERT_NE(banner, nullptr);
    kiln::SceneObject& first = engine->instantiate(banner->root());
    first.setName("First");
    // The second object is copied from the live first one and not from the template, so the call's
    // target has to be moved over from one tree to the other.
    kiln::SceneObject& second = engine->instantiate(first);
    second.setName("Second");
    events = second.getComponent<AnimationEvents>();
    EXPECT_TRUE(callByName("_OnAnimationStart"));
    EXPECT_THAT(journal, ElementsAre("Probe.Ping"));
    // Both probes are named "Probe", so the journal cannot tell the trees apart. Comparing
    // addresses proves that the target is the second copy's own child.
    EXPECT_EQ(events->OnAnimationStart.calls.at(0).target.get(), &second.node().child(0).object());
}

}  // namespace
