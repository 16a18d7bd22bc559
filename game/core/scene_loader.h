// SceneLoader: loads a level scene beside the scenes already loaded and unloads it again, each as
// a resumable task on the singleton's object that reports progress and calls back when done.
// A singleton of the persistent main scene.
#pragma once

#include <functional>
#include <string>

#include "kiln/core/mono_singleton.h"
#include "kiln/core/task.h"

class SceneLoader : public kiln::MonoSingleton<SceneLoader> {
public:
    using ProgressCallback = std::function<void(float)>;
    using DoneCallback = std::function<void()>;

    // The name of the engine's active scene.
    std::string currentSceneName() const;

    // Loads `p_sceneName` additively on the singleton instance, whichever object this is called
    // on. `p_onUpdate` gets 0, then the engine's progress once per frame; `p_onComplete` runs
    // once the scene is loaded (at once when it already was and `p_unloadIfLoaded` is false).
    // With `p_unloadIfLoaded` a loaded scene is unloaded first and loaded afresh. A load that
    // fails is logged and does not complete. Either callback may be empty.
    void LoadScene(std::string p_sceneName, ProgressCallback p_onUpdate, DoneCallback p_onComplete,
                   bool p_makeActive, bool p_unloadIfLoaded);
    // Unloads `p_sceneName` on the singleton instance; `p_onComplete` runs once it is gone,
    // inside this call when it is not loaded. Note the callbacks' order, the reverse of
    // LoadScene's.
    void UnloadSceneWait(std::string p_sceneName, DoneCallback p_onComplete,
                         ProgressCallback p_onUpdate);
    // Makes the loaded scene of that name the active scene.
    void SetActiveScene(const std::string& p_sceneName);
    // Starts unloading the scene and returns; no wait, no callback.
    void UnloadScene(const std::string& p_sceneName);

private:
    kiln::Task LoadTask(std::string p_sceneName, ProgressCallback p_onUpdate,
                        DoneCallback p_onComplete, bool p_makeActive, bool p_unloadIfLoaded);
    kiln::Task UnloadTask(std::string p_sceneName, DoneCallback p_onComplete,
                          ProgressCallback p_onUpdate);
};
