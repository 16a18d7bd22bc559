// Engine: owns the scene objects, the loaded scenes and the engine systems, and runs the frame:
//   1. input is read;
//   2. for each fixed step due: every FixedUpdate, one physics step, its contact callbacks;
//   3. Start for new components, then every Update;
//   4. resumable tasks whose wait is over, then timed calls whose time has come;
//   5. tweens and other per-frame hooks advance;
//   6. every LateUpdate;
//   7. systems' beforeRender (camera brain) and render, world first, UI last;
//   8. deferred destruction, then scene loads and unloads advance.
// Components reach their engine through their object (Component::engine()); several engines may
// live side by side. An engine is single-threaded: the frame, the making and destroying of
// objects and the scene loads must come from the thread that made it, and frame() and loadScene()
// never from inside a frame (KILN_ASSERT, see kiln/base/assert.h).
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "kiln/assets/asset_reader.h"
#include "kiln/base/preferences.h"
#include "kiln/base/random.h"
#include "kiln/core/component.h"
#include "kiln/core/engine_system.h"
#include "kiln/core/scene.h"
#include "kiln/core/scene_object.h"
#include "kiln/core/time.h"
#include "kiln/input/input.h"

namespace kiln {

class CopyContext;
class ObjectTemplate;
class ProjectSettings;
struct TypeInfo;

// Who holds game time still. Each hold is set and cleared on its own, so that the player's pause
// screen and the platform taking the game away (focus, background) cannot undo each other.
enum class PauseHold : std::uint8_t { Focus = 1, Background = 2, Game = 4 };

struct EngineConfig {
    EngineConfig() = default;
    explicit EngineConfig(std::filesystem::path assets) : assetsRoot(std::move(assets)) {}

    std::filesystem::path assetsRoot;  // the assets/ folder; empty: no files can be loaded
    // Where assets are read from instead of that folder (a pack, as inside a phone's app).
    std::optional<AssetReader> assets;
    bool deterministic = true;  // every frame lasts frameDuration seconds
    float frameDuration = 1.0f / 60.0f;
    std::uint32_t randomSeed = 5489u;
    // Where the preferences live; empty: "preferences.json" in the user's data folder.
    std::filesystem::path preferencesFile;
};

class Engine {
public:
    explicit Engine(EngineConfig config = {});
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    // A handle that reads empty once this engine is destroyed, for static state that keeps an
    // engine without belonging to it (the game's player data).
    std::weak_ptr<Engine* const> handle() const { return self_; }

    Time& time() { return time_; }
    const Time& time() const { return time_; }
    Input& input() { return input_; }
    Random& random() { return random_; }
    // The player's saved preferences, read from their file on first use.
    Preferences& preferences();
    const ProjectSettings& project() const { return *project_; }
    const EngineConfig& config() const { return config_; }
    // Every asset file is read through this: the configured reader, or the assets folder's.
    const AssetReader& assets() const { return assets_; }
    // Reads assets/project.json (layers, collision matrix, fixed step, main scene). A missing or
    // invalid file logs the problem and keeps the defaults; returns whether it was read.
    bool loadProjectSettings();

    // --- Objects -------------------------------------------------------------------------------
    // A new active object: a root of the active scene, or a child of `parent` (in its scene).
    SceneObject& createObject(std::string name, SceneNode* parent = nullptr);
    // Destroys an object with its children, or one component, at the end of the frame.
    void Destroy(SceneObject& object);
    void Destroy(Component& component);
    // The same, at once: callbacks run now and references read empty from now on.
    void DestroyImmediate(SceneObject& object);
    void DestroyImmediate(Component& component);

    // A copy of `original` and its children with every registered field; references into the
    // copied tree point into the copy. The copy is created as any new object is.
    SceneObject& instantiate(const SceneObject& original, SceneNode* parent = nullptr);
    SceneObject& instantiate(const SceneObject& original, glm::vec3 position, glm::quat rotation,
                             SceneNode* parent = nullptr);
    // A template file under assets/ ("templates/ball.json"), read once and kept. Returns nullptr
    // (after logging the file's problems) when it cannot be read.
    const ObjectTemplate* loadTemplate(std::string_view assetPath);

    // Searches the loaded scenes, in load order, root objects first.
    template <class T>
    T* findObjectOfType(bool includeInactive = false) const {
        T* found = nullptr;
        forEachObject(includeInactive, [&](SceneObject& object) {
            for (T* match : object.getComponents<T>()) {
                if (includeInactive || match->enabled()) {
                    found = match;
                    return false;
                }
            }
            return true;
        });
        return found;
    }
    template <class T>
    std::vector<T*> findObjectsOfType(bool includeInactive = false) const {
        std::vector<T*> found;
        forEachObject(includeInactive, [&](SceneObject& object) {
            for (T* match : object.getComponents<T>()) {
                if (includeInactive || match->enabled()) found.push_back(match);
            }
            return true;
        });
        return found;
    }
    // The first active object of that name in the loaded scenes.
    SceneObject* findObject(std::string_view name) const;
    // Scene objects made so far (created, copied or loaded), children included: a rising count
    // during play means something is being built that could have been reused.
    std::uint64_t objectsCreated() const { return objectsCreated_; }

    // --- Scenes --------------------------------------------------------------------------------
    // Starts an additive load of assets/scenes/<name>.json. The operation is done on a later
    // frame; a missing or invalid file fails it (logged) and loads nothing.
    std::shared_ptr<AsyncOperation> loadSceneAsync(std::string_view name);
    // Starts unloading a loaded scene; nullptr (and an error line) when it is not loaded.
    std::shared_ptr<AsyncOperation> unloadSceneAsync(std::string_view name);
    // Loads a scene now, for the main scene at start-up; false when it could not be loaded. Not
    // inside a frame (a programmer error: during play, loadSceneAsync).
    bool loadScene(std::string_view name);
    // How many scene loads, now or asynchronous, have failed since the engine started.
    int failedSceneLoads() const { return failedSceneLoads_; }
    // The loaded scene of that name (also while it unloads), or nullptr.
    Scene* getSceneByName(std::string_view name) const;
    Scene& activeScene() const { return *activeScene_; }
    bool setActiveScene(std::string_view name);
    std::vector<Scene*> loadedScenes() const;
    // Scene in which objects kept across loads live.
    Scene& persistentScene() const { return *persistentScene_; }

    // --- Systems -------------------------------------------------------------------------------
    template <class S>
    S& addSystem(std::unique_ptr<S> system) {
        S& added = *system;
        systems_.push_back(std::move(system));
        return added;
    }
    template <class S>
    S* system() const {
        for (const auto& system : systems_) {
            if (auto* found = dynamic_cast<S*>(system.get())) return found;
        }
        return nullptr;
    }
    // Called at step 1 before the input state advances: a backend pushes its events here.
    void setInputPump(std::function<void(Input&, std::uint64_t frame)> pump) {
        inputPump_ = std::move(pump);
    }
    // Advances at step 5 with the frame's scaled duration (the tween library lives here).
    void addFrameHook(std::function<void(float dt)> hook) {
        frameHooks_.push_back(std::move(hook));
    }

    // --- Frame ---------------------------------------------------------------------------------
    // One frame lasting `seconds` of real time (before time scale and the maximum frame length).
    // Never from inside a frame: a callback that calls it is a programmer error.
    void frame(float seconds);
    // One frame of the configured duration (deterministic mode) or of the measured real time.
    void frame();
    void runFrames(int count);
    // Frames of the configured duration until `seconds` of game time have passed. A frame that
    // ends with game time held (see setPauseHold) ends the run too, as that time would never come.
    void runFor(float seconds);
    // Asks the main loop to stop; components get OnApplicationQuit.
    void quit();
    bool quitRequested() const { return quitRequested_; }
    // Game time (and with it physics, timed calls and tweens) stands still while any hold is set;
    // frames still run, so input, updates and the UI go on. Time::timeScale is left alone.
    void setPauseHold(PauseHold hold, bool held);
    bool pauseHeld(PauseHold hold) const;
    bool paused() const { return pauseHolds_ != 0; }
    // The platform is short of memory: every system and every live component drops what it can
    // build again (OnLowMemory). Returns how many things were dropped, for the log.
    int releaseMemory();

    // Runs `call` as the callback `what` of `component`: an engine error or exception ends the
    // callback with one error line naming the component, its object and the field. Returns
    // whether it completed.
    template <class F>
    bool dispatch(Component& component, const char* what, F&& call) {
        try {
            call();
            return true;
        } catch (...) {
            reportFailure(&component, what, std::current_exception());
            return false;
        }
    }
    static void reportFailure(const Component* component, const char* what,
                              std::exception_ptr error);

private:
    friend class SceneObject;
    friend class SceneNode;
    friend class Component;
    friend class SceneFileReader;

    struct TimedCall;
    struct RunningTask;

    void forEachObject(bool includeInactive, const std::function<bool(SceneObject&)>& visit) const;
    void visitTree(SceneObject& object, bool includeInactive,
                   const std::function<bool(SceneObject&)>& visit, bool& go) const;

    // Object tree construction shared by CreateObject, Instantiate and scene loading: a tree is
    // built detached (no scene, no callbacks), then placed and brought to life.
    SceneObject& newDetachedObject(std::string name);
    void place(SceneObject& root, Scene* scene, SceneNode* parent);
    SceneObject& copyTree(const SceneObject& original, CopyContext& remap);
    void discardDetached(SceneObject& root);
    // Whether the caller is on the thread that made the engine; asserts (naming `call`) when not.
    bool onEngineThread(const char* call) const;
    // The next instance id. Ids count up from 1 per engine, so that an engine's ids, and what is
    // ordered or hashed by them, do not depend on the engines made before it; 0 means "no
    // object", and wrapping after four billion is harmless, as ids only need to be unique among
    // live objects.
    std::uint32_t newInstanceId();

    // Lifecycle.
    void refreshActive(SceneObject& object);
    void setActiveFlags(SceneObject& object, bool parentActive, std::vector<SceneObject*>& woke,
                        std::vector<SceneObject*>& slept);
    void wake(SceneObject& object);
    void sleep(SceneObject& object);
    void awaken(Component& component);
    void enable(Component& component);
    void disable(Component& component);
    void componentEnabledChanged(Component& component);
    void componentAttached(Component& component);
    void destroyNow(SceneObject& object);
    void destroyNow(Component& component);
    void runStarts();
    void fixedStep();
    void eachUpdating(const char* what, void (*call)(Component&));
    void destroyPending();
    void freeDestroyed();
    // A node was re-parented: its subtree now belongs to `scene` and may have changed activity.
    void hierarchyChanged(SceneObject& object, Scene* scene);
    void setSceneOfTree(SceneObject& object, Scene* scene);

    // Timed calls and tasks.
    void invoke(Component& component, std::string_view method, float delay);
    void cancelInvoke(const Component& component, std::string_view method);
    bool isInvoking(const Component& component, std::string_view method) const;
    TaskId startTask(Component& owner, std::string name, Task task);
    void stopTasks(const Component& owner, std::string_view name, bool allNames);
    void stopTask(TaskId id);
    bool isTaskRunning(const Component& owner, std::string_view name) const;
    void stopTasksOf(const SceneObject& object);
    void resumeTask(RunningTask& task);
    void runTasks();
    void runTimedCalls();

    // Scenes.
    struct SceneOperation;
    void advanceSceneOperations();
    Scene* findScene(std::string_view name, bool includeUnloading) const;
    void unloadNow(Scene& scene);
    Scene& addLoadedScene(std::string name, const std::vector<SceneObject*>& roots);

    std::shared_ptr<Engine* const> self_;
    EngineConfig config_;
    AssetReader assets_;
    Time time_;
    Input input_;
    Random random_;
    std::unique_ptr<ProjectSettings> project_;
    std::unique_ptr<Preferences> preferences_;
    std::function<void(Input&, std::uint64_t)> inputPump_;
    std::vector<std::function<void(float)>> frameHooks_;
    std::vector<std::unique_ptr<EngineSystem>> systems_;

    std::vector<std::unique_ptr<SceneObject>> objects_;  // every object, placed or detached
    std::uint64_t objectsCreated_ = 0;
    std::uint32_t lastInstanceId_ = 0;
    std::vector<Component*> components_;  // creation order, for the updates
    std::vector<Component*> pendingStart_;
    std::vector<Object*> pendingDestroy_;  // scene objects and components, by Destroy()
    bool destroyedSomething_ = false;

    std::vector<std::unique_ptr<Scene>> scenes_;
    Scene* activeScene_ = nullptr;
    Scene* persistentScene_ = nullptr;
    std::vector<std::unique_ptr<SceneOperation>> sceneOperations_;
    std::vector<std::pair<std::string, std::unique_ptr<ObjectTemplate>>> templates_;
    std::vector<std::string> templatesReading_;  // nested reads under way, outermost first

    std::vector<std::unique_ptr<TimedCall>> timedCalls_;
    std::vector<std::unique_ptr<RunningTask>> tasks_;
    std::uint64_t nextTaskId_ = 1;
    std::uint64_t timedCallSequence_ = 0;

    // A hash of the making thread's id: enough to tell threads apart, and it keeps <thread> out
    // of this header.
    std::size_t thread_;
    bool inFrame_ = false;  // from the start of frame() to its end
    double fixedAccumulator_ = 0.0;
    bool quitRequested_ = false;
    std::uint8_t pauseHolds_ = 0;
    bool tearingDown_ = false;
    int failedSceneLoads_ = 0;
    double lastRealTime_ = -1.0;
};

}  // namespace kiln
