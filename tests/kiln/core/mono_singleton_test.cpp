/*
 * Covers components of which one instance is meant to exist: reading creates a temporary one when
 * none is found, a second one destroys itself, and Init runs once for the instance that stays. The
 * instance and its flags are static and would leak from test to test, so the fixture registers a
 * reset that runs whenever an engine is made. Each test therefore begins with a new engine, and
 * the counts of Init calls start at zero.
 */
#include "kiln/core/mono_singleton.h"

#include <gtest/gtest.h>

#include <memory>

#include "kiln/base/log.h"
#include "kiln/core/engine.h"
#include "kiln/core/static_reset.h"

namespace Orbel {

// Three singleton classes share one shape, each with its own static state and count, so that every
// situation below has a type to itself or starts from a reset one.
class Manager : public kiln::MonoSingleton<Manager> {
public:
    static inline int inits = 0;
    void Init() override { ++inits; }
};

class Lonely : public kiln::MonoSingleton<Lonely> {
public:
    static inline int inits = 0;
    void Init() override { ++inits; }
};

class Early : public kiln::MonoSingleton<Early> {
public:
    static inline int inits = 0;
    void Init() override { ++inits; }
};

}  // namespace Orbel

namespace kiln::testing {
namespace {

// As a game registers its static reset at start-up: every engine made starts the singletons (and
// the counts of their Init calls) from where the program started.
void resetSingletons(Engine&) {
    // A singleton type added to these tests has to be reset here along with its count, or its
    // state carries over into the next test.
    Orbel::Manager::resetStaticState();
    Orbel::Lonely::resetStaticState();
    Orbel::Early::resetStaticState();
    Orbel::Manager::inits = 0;
    Orbel::Lonely::inits = 0;
    Orbel::Early::inits = 0;
}

class MonoSingleton : public ::testing::Test {
protected:
    // The constructor runs before the test body, so the reset is registered by the time the body
    // makes its engine.
    MonoSingleton() { addStaticReset(&resetSingletons); }
};

TEST_F(MonoSingleton, ReadingWithNoInstanceMakesOneTemporaryInstanceOnce) {
    Engine engine;
    LogCapture capture;
    Ref<Orbel::Lonely> first = Orbel::Lonely::instance(engine);
    ASSERT_TRUE(first);
    EXPECT_TRUE(Orbel::Lonely::isTemporaryInstance());
    EXPECT_EQ(first->gameObject().name(), "Temp Instance of Orbel.Lonely");
    EXPECT_EQ(Orbel::Lonely::inits, 1);
    EXPECT_EQ(capture.count("No instance of Orbel.Lonely, a temporary one is created."), 1u);

    // The temporary instance now counts as the instance: reading again returns it, with no further
    // log line and no second Init.
    Ref<Orbel::Lonely> second = Orbel::Lonely::instance(engine);
    EXPECT_EQ(second.get(), first.get());
    EXPECT_EQ(capture.lines().size(), 1u);
    EXPECT_EQ(Orbel::Lonely::inits, 1);
    EXPECT_EQ(first->gameObject().scene(), &engine.persistentScene());
}

TEST_F(MonoSingleton, ASecondInstanceDestroysItselfAndTheFirstStays) {
    Engine engine;
    Orbel::Manager& first = engine.createObject("first").addComponent<Orbel::Manager>();
    LogCapture capture;
    SceneObject& other = engine.createObject("second");
    // The new component ends itself while it is being added, yet addComponent still returns a
    // reference to it; the only thing asked of it afterwards is whether it is alive.
    Orbel::Manager& second = other.addComponent<Orbel::Manager>();
    EXPECT_FALSE(second.alive()) << "destroyed at once";
    EXPECT_TRUE(other.alive()) << "only the component goes";
    EXPECT_EQ(
        capture.count("Another instance of Orbel.Manager is already exist! Destroying self..."),
        1u);
    EXPECT_EQ(Orbel::Manager::instance(engine).get(), &first);
    EXPECT_EQ(Orbel::Manager::inits, 1);
    EXPECT_FALSE(Orbel::Manager::isTemporaryInstance());
    EXPECT_EQ(first.gameObject().scene(), &engine.persistentScene());
}

TEST_F(MonoSingleton, InitRunsOnceWhenTheGetterFindsAnInstanceBeforeItsCreationStep) {
    // As in a scene file: an earlier object's Awake reads the instance of a later object
    // whose own creation step has not run yet.
    struct Reader : Component {
        Orbel::Early* seen = nullptr;
        void Awake() override { seen = Orbel::Early::instance(engine()).get(); }
    };
    Engine engine;
    SceneObject& level = engine.createObject("level");
    // With the parent inactive, both components can be put in place before either wakes.
    // Activating it then wakes the reader first, and its Awake asks for an instance that is still
    // asleep.
    level.setActive(false);
    Reader& reader = engine.createObject("reader", &level.node()).addComponent<Reader>();
    SceneObject& holder = engine.createObject("holder", &level.node());
    Orbel::Early& early = holder.addComponent<Orbel::Early>();
    level.setActive(true);
    EXPECT_EQ(reader.seen, &early);
    EXPECT_EQ(Orbel::Early::inits, 1);
    EXPECT_EQ(Orbel::Early::instance(engine).get(), &early);
    EXPECT_EQ(Orbel::Early::inits, 1);
    EXPECT_NE(holder.scene(), &engine.persistentScene())
        << "initialised by the getter, so not marked to survive scene loads";
}

TEST_F(MonoSingleton, AnEngineMadeLaterStartsEverySingletonAsTheProgramDid) {
    auto first = std::make_unique<Engine>();
    Orbel::Lonely* old = Orbel::Lonely::instance(*first).get();
    ASSERT_TRUE(Orbel::Lonely::isTemporaryInstance());
    ASSERT_EQ(Orbel::Lonely::inits, 1);

    // Making this engine runs the reset while the first one still exists, which clears the flag
    // and the count checked above.
    Engine second;
    EXPECT_FALSE(Orbel::Lonely::isTemporaryInstance());
    EXPECT_EQ(Orbel::Lonely::inits, 0);
    Orbel::Lonely* fresh = Orbel::Lonely::instance(second).get();
    ASSERT_NE(fresh, nullptr);
    // The first engine is still alive, so the two addresses cannot be equal through reuse of
    // memory. The old pointer is compared, not dereferenced.
    EXPECT_NE(fresh, old);
    EXPECT_EQ(&fresh->engine(), &second) << "made in the engine asked, not the first";
    EXPECT_EQ(Orbel::Lonely::inits, 1) << "Init runs again for the new game";
    // Ending the older engine must not take away the instance that belongs to the newer one.
    first.reset();
    EXPECT_EQ(Orbel::Lonely::instance(second).get(), fresh);
}

TEST_F(MonoSingleton, QuittingDropsTheReference) {
    Engine engine;
    engine.createObject("m").addComponent<Orbel::Manager>();
    engine.quit();
    // Starts after quitting, so it sees only what the next read logs; a temporary instance would
    // announce itself here.
    LogCapture capture;
    Orbel::Manager::instance(engine);  // found again in the scene, not created
    EXPECT_EQ(capture.countContaining("temporary"), 0u);
}

}  // namespace
}  // namespace kiln::testing
