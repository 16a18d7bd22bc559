/*
 * Drives the cycle from one level to the next as a chain of callbacks. LoadNextLevel turns the
 * level in play into a scene, LoadLevel loads it and fades the screen in; a continue, restart or
 * choice of level updates PlayerData and goes through SwitchLevel, which fades out, unloads and
 * comes back to LoadNextLevel. m_isLeavingLevel spans that whole stretch and turns away further
 * requests.
 */
#include "game/core/game_manager.h"

#include "game/core/player_data.h"
#include "game/core/scene_loader.h"
#include "game/core/screen_fader.h"
#include "game/core/sorn_manager.h"
#include "game/ui/post_game/post_game_ui_controller.h"
#include "kiln/base/errors.h"
#include "kiln/base/log.h"
#include "kiln/core/type_registry.h"

namespace {
constexpr float kFadeSeconds = 0.6f;
}

GameManager::GameManager()
    : m_subscriptions(this, {
                                {Vantorel::PostGameUIController::onClickedContinue,
                                 &GameManager::ClickContinue},
                            }) {}

void GameManager::describe(kiln::TypeBuilder<GameManager>& type) {
    type.field("m_useSceneLoader", &GameManager::m_useSceneLoader)
        .field("m_levelSceneNames", &GameManager::m_levelSceneNames);
}

void GameManager::Start() {
    // Must come before LoadNextLevel, which reads the level loaded here. Passing true leaves the
    // coin and obstacle listeners unregistered.
    PlayerData::Initialize(true);
    LoadNextLevel();
}

void GameManager::LoadNextLevel() {
    if (!m_useSceneLoader) {
        m_currentSceneName = SceneLoader::instance(engine())->currentSceneName();
        m_isLeavingLevel = false;
        FadeToStartGame();
        return;
    }

    const int level = PlayerData::levelInPlay();
    const int count = static_cast<int>(m_levelSceneNames.size());
    // Levels past the end wrap around: with 5 scenes, level 7 plays index 2. An empty list skips
    // the remainder, which would divide by zero, and leaves the lookup in LoadLevel to fail.
    const int index = count == 0 ? level : level % count;
    kiln::log::progress(kiln::LogLevel::Error, "Current Level: " + std::to_string(level) +
                                                   " all levels count: " + std::to_string(count) +
                                                   " Index: " + std::to_string(index));
    LoadLevel(index);
}

void GameManager::BackToMainMenu() {
    if (!m_useSceneLoader) return FadeToStartGame();
    // Played as a replay, so that winning it does not count as winning the saved level.
    PlayerData::ChooseLevel(0);
    LoadLevel(0);
}

void GameManager::LoadLevel(int p_index) {
    // An empty list (or a damaged saved level) stops the level start here with one error line.
    m_currentSceneName = kiln::at(m_levelSceneNames, p_index);

    // Callbacks hold a Ref, so a manager destroyed while the load runs ends the chain with an
    // error line instead of a call on freed memory.
    kiln::Ref<GameManager> self(this);
    SceneLoader::instance(engine())->LoadScene(
        m_currentSceneName, {},
        [self] {
            // Cleared once the scene has loaded, so requests made during the fade, unload or load
            // are still refused.
            self->m_isLeavingLevel = false;
            self->FadeToStartGame();
        },
        false, true);
}

void GameManager::FadeToStartGame() {
    ScreenFader::instance(engine())->FadeToClear(kFadeSeconds, {}, {});
}

void GameManager::ClickContinue(bool p_isWon) {
    if (m_isLeavingLevel) {
        kiln::log::warning("The level is already being left; this continue is ignored");
        return;
    }
    // Set before the event is raised, so that a listener calling back into this manager is turned
    // away instead of starting a second change.
    m_isLeavingLevel = true;
    onLeavingLevel.raise();
    kiln::log::progress(kiln::LogLevel::Error,
                        std::string("IS WON?: ") + (p_isWon ? "True" : "False"));
    if (p_isWon) {
        // The report carries the level just played, so it goes before the level advances.
        SornManager::instance(engine())->CallSornEventGameWin(PlayerData::levelInPlay());
        // Moves levelInPlay() on, which is how LoadNextLevel comes to pick another scene; after a
        // loss it stays put and the same level loads again.
        PlayerData::FinishLevel();
    } else {
        SornManager::instance(engine())->CallSornEventGameLose(PlayerData::levelInPlay());
    }
    SwitchLevel();
}

void GameManager::RestartLevel() {
    if (m_isLeavingLevel) {
        kiln::log::warning("The level is already being left; this restart is ignored");
        return;
    }
    // Listeners run while isLeavingLevel() is still false; ClickContinue sets it and raises
    // onLeavingLevel afterwards.
    onRestartLevel.raise();
    ClickContinue(false);
}

void GameManager::PlayLevel(int p_level) {
    if (m_isLeavingLevel) {
        kiln::log::error("Level " + std::to_string(p_level) +
                         " not started: another level is on its way");
        return;
    }
    // With 10 scenes and currentLevel 3, levels 0 to 3 pass and 4 is refused. With 5 scenes and
    // currentLevel 7, level 5 is refused too, since the choice is a place in the list and does not
    // wrap.
    if (p_level < 0 || p_level >= levelCount() || p_level > PlayerData::currentLevel) {
        kiln::log::error("Level " + std::to_string(p_level) +
                         " not started: it is not among the levels reached");
        return;
    }
    m_isLeavingLevel = true;
    onLeavingLevel.raise();
    PlayerData::ChooseLevel(p_level);
    SwitchLevel();
}

void GameManager::SwitchLevel() {
    kiln::Ref<GameManager> self(this);
    // The unload waits for the fade's callback, so the level does not vanish in view.
    // m_currentSceneName still names the old scene then, because LoadNextLevel replaces it only
    // after the unload.
    ScreenFader::instance(engine())->FadeToSolid(
        kFadeSeconds,
        [self] {
            SceneLoader::instance(self->engine())
                ->UnloadSceneWait(self->m_currentSceneName, [self] { self->LoadNextLevel(); }, {});
        },
        {});
}
