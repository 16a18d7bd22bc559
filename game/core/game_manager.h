// GameManager: runs the sequence of levels. At start it picks the level scene for the saved level
// number, loads it beside the main scene and fades the screen in; when the player continues from
// the post-game screen it reports the result, advances the level after a win, fades out, unloads
// the level scene and loads the next one. A singleton of the persistent main scene.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "kiln/core/event.h"
#include "kiln/core/mono_singleton.h"
#include "kiln/core/registration.h"
#include "kiln/core/subscriptions.h"

class GameManager : public kiln::MonoSingleton<GameManager> {
public:
    GameManager();

    static void describe(kiln::TypeBuilder<GameManager>& type);

    // Reports the level's result, saves progress after a win, then fades out, unloads the level
    // scene and loads the next level (the same one after a loss). Bound to the post-game
    // screen's continue event while enabled. While one change of level is under way, a further
    // call is ignored with one log line: one Continue advances once.
    void ClickContinue(bool p_isWon);

    // Plays the level in play again as after a loss (reported as one), back into play: the
    // main menu does not wait for a tap. Ignored with one log line while a change of level is
    // under way.
    void RestartLevel();
    // Raised by RestartLevel just before the level is left.
    static inline kiln::Event<> onRestartLevel;

    // Plays level `p_level` (counted from 0, a place in the list) through the same road as a
    // continue: fade out, unload the level scene, load that level's. Levels past the saved one
    // are refused with an error line, as is a second choice while one is under way.
    void PlayLevel(int p_level);
    // How many levels the list holds.
    int levelCount() const { return static_cast<int>(m_levelSceneNames.size()); }
    const std::vector<std::string>& levelSceneNames() const { return m_levelSceneNames; }
    // The designer's list set from code (tools and tests); it counts from the next level load.
    void setLevelSceneNames(std::vector<std::string> p_names) {
        m_levelSceneNames = std::move(p_names);
    }
    // Raised when a change of level begins (a Continue, a restart or a choice of level), before
    // the fade: what the level still decides after this belongs to a level on its way out.
    static inline kiln::Event<> onLeavingLevel;
    // From a Continue, a restart or a choice of level until the next level has loaded.
    bool isLeavingLevel() const { return m_isLeavingLevel; }

    // The level scene in play.
    const std::string& currentSceneName() const { return m_currentSceneName; }

    // After a level failed to load: loads the first level, where the main menu waits. The
    // saved level number is left as it is.
    void BackToMainMenu();

    // Runs once every component of the main scene exists.
    void Start() override;

private:
    void LoadNextLevel();
    void LoadLevel(int p_index);
    void FadeToStartGame();
    // Fades out, unloads the level scene in play and loads the one for the level in play.
    void SwitchLevel();

    // True when each level is a scene of its own loaded by name; false when the level is the
    // scene that is already active.
    bool m_useSceneLoader = true;
    // The level scenes in order of play; after the last the first follows again.
    std::vector<std::string> m_levelSceneNames;
    // Kept for unloading the level; changes only in LoadNextLevel.
    std::string m_currentSceneName;
    bool m_isLeavingLevel = false;

    kiln::Subscriptions m_subscriptions;
};
