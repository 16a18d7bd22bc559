#include "game/static_state.h"

#include <gtest/gtest.h>

#include "game/core/game_manager.h"
#include "game/core/skin_shop.h"
#include "game/level/gate.h"
#include "game_test_env.h"

namespace {

template <class... Args>
void ignore(Args...) {}

// Listeners left on the game's events by one engine's objects must not be called by the next
// engine's raises: a new engine starts every event empty.
TEST(StaticStateTest, ANewEngineStartsWithTheEventsOfTheLastOneEmptied) {
    orbel_test::GameTestEnv env;
    Gate::onGateTaken.add(&ignore<Gate&, OrbelController&>);
    GameManager::onRestartLevel.add(&ignore<>);
    SkinShop::onSkinChosen.add(&ignore<int>);
    Gate::onEnterGates.add(&ignore<Gate::GATE_OPERATION, float>);

    const std::unique_ptr<kiln::Engine> engine = env.makeEngine();

    EXPECT_TRUE(Gate::onGateTaken.empty());
    EXPECT_TRUE(GameManager::onRestartLevel.empty());
    EXPECT_TRUE(SkinShop::onSkinChosen.empty());
    EXPECT_TRUE(Gate::onEnterGates.empty());
}

}  // namespace
