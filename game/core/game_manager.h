// GameManager: runs the sequence of levels. At start it picks the level scene for the saved level
// number, loads it beside the main scene and fades the screen in; when the player continues from
// the post-game screen it reports the result, advances the level after a win, fades out, unloads
// the level scene and loads the next one. A singleton of the persistent main scene.
#pragma once

#include <string>
#include <vector>

#include "kiln/core/mono_singleton.h"
#include "kiln/core/registration.h"
#include "kiln/core/subscriptions.h"

class GameManager : public kiln::MonoSingleton<GameManager> {
public:
    GameManager();

    static void describe(kiln::TypeBuilder<GameManager>& type);

    // Reports the level's result, saves progress after a win, then fades out, unloads the level
    // scene and loads the next level (the same one after a loss). Bound to the post-game
    // screen's continue event while enabled.
    void ClickContinue(bool p_isWon);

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

    // True when each level is a scene of its own loaded by name; false when the level is the
    // scene that is already active.
    bool m_useSceneLoader = true;
    // The level scenes in order of play; after the last the first follows again.
    std::vector<std::string> m_levelSceneNames;
    // Kept for unloading the level; changes only in LoadNextLevel.
    std::string m_currentSceneName;

    kiln::Subscriptions m_subscriptions;
};
