/*
 * Loads and unloads scenes as tasks that start an engine operation and poll it once per frame
 * until it is done. LoadScene and UnloadSceneWait look up the singleton, then both create and
 * start the task on it. No record of loaded scenes is kept here: the tasks ask the engine by name,
 * again after each wait that could change the answer. SetActiveScene and UnloadScene go straight
 * to the engine, and LoadTask uses both as steps of its own.
 */
#include "game/core/scene_loader.h"

#include <memory>

#include "game/ui/load_error/load_error_screen.h"
#include "kiln/base/log.h"
#include "kiln/core/engine.h"

std::string SceneLoader::currentSceneName() const {
    return engine().activeScene().name();
}

void SceneLoader::LoadScene(std::string p_sceneName, ProgressCallback p_onUpdate,
                            DoneCallback p_onComplete, bool p_makeActive, bool p_unloadIfLoaded) {
    SceneLoader& loader = *instance(engine());
    loader.startTask("LoadScene",
                     loader.LoadTask(std::move(p_sceneName), std::move(p_onUpdate),
                                     std::move(p_onComplete), p_makeActive, p_unloadIfLoaded));
}

void SceneLoader::UnloadSceneWait(std::string p_sceneName, DoneCallback p_onComplete,
                                  ProgressCallback p_onUpdate) {
    SceneLoader& loader = *instance(engine());
    loader.startTask(
        "UnloadScene",
        loader.UnloadTask(std::move(p_sceneName), std::move(p_onComplete), std::move(p_onUpdate)));
}

void SceneLoader::SetActiveScene(const std::string& p_sceneName) {
    engine().setActiveScene(p_sceneName);
}

void SceneLoader::UnloadScene(const std::string& p_sceneName) {
    engine().unloadSceneAsync(p_sceneName);
}

// The parameters are taken by value because the task outlives the call that started it: a
// reference to the caller's string or callback could dangle after the first co_await.
kiln::Task SceneLoader::LoadTask(std::string p_sceneName, ProgressCallback p_onUpdate,
                                 DoneCallback p_onComplete, bool p_makeActive,
                                 bool p_unloadIfLoaded) {
    if (engine().getSceneByName(p_sceneName) && p_unloadIfLoaded) {
        // A scene counts as loaded until its unload has finished, so wait for that before
        // loading it afresh; otherwise the reload would end with the scene gone.
        UnloadScene(p_sceneName);
        while (engine().getSceneByName(p_sceneName)) co_await kiln::NextFrame{};
    }

    // Asked afresh because the wait above may have just removed the scene. A scene that is still
    // loaded skips to the activation and completion below, with no progress report at all.
    if (!engine().getSceneByName(p_sceneName)) {
        const std::shared_ptr<kiln::AsyncOperation> load = engine().loadSceneAsync(p_sceneName);
        if (p_onUpdate) p_onUpdate(0.0f);
        // The loop ends as soon as isDone is seen, so the last progress reported can be short of
        // 1, for example 0, 0.4, 0.9 and then completion. Callers should take p_onComplete, not a
        // progress of 1, as the end.
        while (!load->isDone) {
            if (p_onUpdate) p_onUpdate(load->progress);
            co_await kiln::NextFrame{};
        }
        if (load->failed) {
            // The engine has logged why; completing would report a level that is not there.
            kiln::log::error("Scene '" + p_sceneName + "' could not be loaded");
            LoadErrorScreen::Show(engine(), p_sceneName);
            co_return;
        }
        // An empty scene is only warned about: it is still made active if asked, and still
        // completes.
        if (engine().getSceneByName(p_sceneName)->roots().empty()) {
            kiln::log::warning("Scene '" + p_sceneName +
                               "' has no objects: there is nothing to play");
        }
    }

    // Activation is requested before the callback, so that p_onComplete can work with the new
    // scene as the active one.
    if (p_makeActive) SetActiveScene(p_sceneName);
    if (p_onComplete) p_onComplete();
}

kiln::Task SceneLoader::UnloadTask(std::string p_sceneName, DoneCallback p_onComplete,
                                   ProgressCallback p_onUpdate) {
    // A scene that is not loaded counts as unloaded: it completes without a progress report.
    if (!engine().getSceneByName(p_sceneName)) {
        if (p_onComplete) p_onComplete();
        co_return;
    }

    const std::shared_ptr<kiln::AsyncOperation> unload = engine().unloadSceneAsync(p_sceneName);
    // Reported before the null check, so a caller that ends up waiting on another unload gets its
    // 0 too; on that path it is the only report.
    if (p_onUpdate) p_onUpdate(0.0f);
    if (!unload) {
        // Already being unloaded by someone else: it is done when the scene is gone.
        while (engine().getSceneByName(p_sceneName)) co_await kiln::NextFrame{};
        if (p_onComplete) p_onComplete();
        co_return;
    }
    while (!unload->isDone) {
        if (p_onUpdate) p_onUpdate(unload->progress);
        co_await kiln::NextFrame{};
    }
    if (p_onComplete) p_onComplete();
}
