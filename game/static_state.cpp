/*
 * Puts the game's static state back for a newly made engine, in three groups: singletons, then
 * progress and flags, then events. Nothing is gathered automatically, so a new static event,
 * singleton or flag needs its own line here or it carries over from one engine to the next. Events
 * that belong to an instance, such as MVCUIController's onUIINstantiated, go with their object and
 * have no place here.
 */
#include "game/static_state.h"

#include "game/ball/gesture_controller.h"
#include "game/ball/hp_visual_handler.h"
#include "game/ball/orbel_controller.h"
#include "game/camera/camera_manager.h"
#include "game/camera/hard_follow.h"
#include "game/core/analytics_service.h"
#include "game/core/game_manager.h"
#include "game/core/player_data.h"
#include "game/core/scene_loader.h"
#include "game/core/screen_fader.h"
#include "game/core/skin_shop.h"
#include "game/core/sorn_manager.h"
#include "game/level/breakable_glass.h"
#include "game/level/collectible.h"
#include "game/level/dead_zone.h"
#include "game/level/fan.h"
#include "game/level/finish_line.h"
#include "game/level/gate.h"
#include "game/level/gumball_machine.h"
#include "game/level/level.h"
#include "game/level/obstacle.h"
#include "game/level/pool.h"
#include "game/pools/game_object_recycler.h"
#include "game/pools/pool_libraries.h"
#include "game/ui/framework/ui_config.h"
#include "game/ui/main_menu/main_menu_ui_controller.h"
#include "game/ui/post_game/post_game_ui_controller.h"
#include "game/ui/settings/settings_switches.h"
#include "game/ui/widgets/button_sound.h"

void resetStaticState(kiln::Engine& made) {
    // Singletons.
    SornManager::resetStaticState();
    // For these classes the instance is forgotten through the class's own reset function.
    GameManager::resetStaticState();
    SceneLoader::resetStaticState();
    ScreenFader::resetStaticState();
    Vantorel::GameObjectRecycler::resetStaticState();
    Vantorel::ObjectPoolLibraryCommon::resetStaticState();
    Vantorel::ProjectilePoolLibraryCommon::resetStaticState();
    // These two keep their instance in a public static reference, which is dropped directly.
    // MVCUIModel::Start tests UIConfig::Instance before using it, so an empty one is allowed
    // there.
    CameraManager::Instance.reset();
    Vantorel::UIConfig::Instance.reset();

    // The player's progress and the game's own static flags.
    PlayerData::ResetForEngine(made);
    OrbelController::ResetListenerHolder();
    // A plain flag outlives the engine that set it: left true, it would make the next game begin
    // with IsDead already set.
    DeadZone::IsDead = false;
    HardFollow::DontFollowRot = false;
    forgetDefaultAnalytics();

    // Events, by owner.
    Level::onLevelLoaded.clear();
    // Clearing drops all listeners at once, so anything that subscribes for the new engine must do
    // so after this function has run. A listener left from an earlier engine would otherwise be
    // called on the next raise.
    Level::distanceUpdate.clear();
    Vantorel::MainMenuUIController::onGameStarted.clear();
    Orbel::GestureController::onSwipe.clear();
    Gate::onEnterGates.clear();
    Gate::onGateTaken.clear();
    Collectible::onCollideWithPlayer.clear();
    Obstacle::onHitPlayer.clear();
    PlayerData::onPlayerReduceHP.clear();
    PlayerData::onPlayerFall.clear();
    PlayerData::onMoneyUpdated.clear();
    PlayerData::onBaallsUpdated.clear();
    HPVisualHandler::onDead.clear();
    HPVisualHandler::onDoneBreaking.clear();
    OrbelController::onBreakBall.clear();
    FinishLine::onReachedFinishLine.clear();
    // A separate event from onReachedFinishLine, with its own listeners, so each needs its own
    // clear.
    FinishLine::onReachedFinishLineEmpty.clear();
    BreakableGlass::onBreakChain.clear();
    BreakableGlass::onGameOver.clear();
    BreakableGlass::onGlassStep.clear();
    GumballMachine::onDone.clear();
    GumballMachine::onBallParked.clear();
    Vantorel::PostGameUIController::onClickedContinue.clear();
    Vantorel::PostGameUIController::onResultShown.clear();
    GameManager::onLeavingLevel.clear();
    GameManager::onRestartLevel.clear();
    SkinShop::onSkinChosen.clear();
    Fan::onBallEntered.clear();
    Pool::onSplash.clear();
    SettingsSwitches::onSwitched.clear();
    ButtonSound::onClicked.clear();
}
