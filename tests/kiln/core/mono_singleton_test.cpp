#include "kiln/core/mono_singleton.h"

#include <gtest/gtest.h>

#include "kiln/base/log.h"
#include "kiln/core/engine.h"

namespace Orbel {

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

TEST(MonoSingleton, ReadingWithNoInstanceMakesOneTemporaryInstanceOnce) {
    Engine engine;
    LogCapture capture;
    Ref<Orbel::Lonely> first = Orbel::Lonely::instance();
    ASSERT_TRUE(first);
    EXPECT_TRUE(Orbel::Lonely::isTemporaryInstance());
    EXPECT_EQ(first->gameObject().name(), "Temp Instance of Orbel.Lonely");
    EXPECT_EQ(Orbel::Lonely::inits, 1);
    EXPECT_EQ(capture.count("No instance of Orbel.Lonely, a temporary one is created."), 1u);

    Ref<Orbel::Lonely> second = Orbel::Lonely::instance();
    EXPECT_EQ(second.get(), first.get());
    EXPECT_EQ(capture.lines().size(), 1u);
    EXPECT_EQ(Orbel::Lonely::inits, 1);
    EXPECT_EQ(first->gameObject().scene(), &engine.persistentScene());
}

TEST(MonoSingleton, ASecondInstanceDestroysItselfAndTheFirstStays) {
    Engine engine;
    Orbel::Manager& first = engine.createObject("first").addComponent<Orbel::Manager>();
    LogCapture capture;
    SceneObject& other = engine.createObject("second");
    Orbel::Manager& second = other.addComponent<Orbel::Manager>();
    EXPECT_FALSE(second.alive()) << "destroyed at once";
    EXPECT_TRUE(other.alive()) << "only the component goes";
    EXPECT_EQ(
        capture.count("Another instance of Orbel.Manager is already exist! Destroying self..."),
        1u);
    EXPECT_EQ(Orbel::Manager::instance().get(), &first);
    EXPECT_EQ(Orbel::Manager::inits, 1);
    EXPECT_FALSE(Orbel::Manager::isTemporaryInstance());
    EXPECT_EQ(first.gameObject().scene(), &engine.persistentScene());
}

TEST(MonoSingleton, InitRunsOnceWhenTheGetterFindsAnInstanceBeforeItsCreationStep) {
    // As in a scene file: an earlier object's Awake reads the instance of a later object
    // whose own creation step has not run yet.
    struct Reader : Component {
        Orbel::Early* seen = nullptr;
        void Awake() override { seen = Orbel::Early::instance().get(); }
    };
    Engine engine;
    SceneObject& level = engine.createObject("level");
    level.setActive(false);
    Reader& reader = engine.createObject("reader", &level.node()).addComponent<Reader>();
    SceneObject& holder = engine.createObject("holder", &level.node());
    Orbel::Early& early = holder.addComponent<Orbel::Early>();
    level.setActive(true);
    EXPECT_EQ(reader.seen, &early);
    EXPECT_EQ(Orbel::Early::inits, 1);
    EXPECT_EQ(Orbel::Early::instance().get(), &early);
    EXPECT_EQ(Orbel::Early::inits, 1);
    EXPECT_NE(holder.scene(), &engine.persistentScene())
        << "initialised by the getter, so not marked to survive scene loads";
}

TEST(MonoSingleton, QuittingDropsTheReference) {
    Engine engine;
    engine.createObject("m").addComponent<Orbel::Manager>();
    engine.quit();
    LogCapture capture;
    Orbel::Manager::instance();  // found again in the scene, not created
    EXPECT_EQ(capture.countContaining("temporary"), 0u);
}

}  // namespace
}  // namespace kiln::testing
