/*
 * Builds trees of scene objects, brings them to life and steps them frame by frame on one thread.
 * A tree is made detached, placed in a scene, and then refreshActive() compares each object's
 * computed activity with its stored flag and turns the differences into Awake, OnEnable and
 * OnDisable. Component callbacks run through dispatch(), so one that throws is logged and the
 * frame goes on. Destruction has two stages: destroyNow() runs the callbacks and marks things
 * dead, and freeDestroyed() releases the memory at the end of a frame, so raw pointers held during
 * the frame stay readable.
 */
#include "kiln/core/engine.h"

#include <algorithm>
#include <chrono>
#include <functional>
#include <string>
#include <thread>

#include "kiln/assets/project_settings.h"
#include "kiln/base/assert.h"
#include "kiln/base/log.h"
#include "kiln/base/user_data.h"
#include "kiln/core/engine_internal.h"
#include "kiln/core/object_template.h"
#include "kiln/core/scene_file.h"
#include "kiln/core/static_reset.h"
#include "kiln/core/subscriptions.h"
#include "kiln/core/type_registry.h"

namespace kiln {

namespace {
std::size_t thisThread() {
    return std::hash<std::thread::id>{}(std::this_thread::get_id());
}
}  // namespace

// Members initialise in the order the class declares them, so config_ is filled before assets_ and
// random_ read it. A configured reader wins over the assets folder.
Engine::Engine(EngineConfig config)
    : self_(std::make_shared<Engine* const>(this)),
      config_(std::move(config)),
      assets_(config_.assets ? *config_.assets : AssetReader(config_.assetsRoot)),
      random_(config_.randomSeed),
      project_(std::make_unique<ProjectSettings>()),
      thread_(thisThread()) {
    scenes_.push_back(std::make_unique<Scene>("Untitled"));
    activeScene_ = scenes_.back().get();
    // forEachObject() skips scenes that are not loaded, so without this flag objects made before
    // the first scene load could not be found.
    activeScene_->loaded_ = true;
    scenes_.push_back(std::make_unique<Scene>("DontDestroyOnLoad"));
    persistentScene_ = scenes_.back().get();
    persistentScene_->loaded_ = true;
    time_.fixedDeltaTime = project_->fixedStep;
    // Comes last because the resets receive this engine: both scenes and the fixed step are set by
    // now.
    detail::runStaticResets(*this);
}

Engine::~Engine() {
    // From here on Destroy() acts at once, as no later frame end would empty its queue.
    tearingDown_ = true;
    for (auto& scene : scenes_) {
        // A copy, because destroyNow() detaches each root and its callbacks may place new ones.
        const std::vector<SceneNode*> roots = scene->roots_;
        for (SceneNode* root : roots) destroyNow(root->object());
    }
    // Catches what no scene's roots lead to, such as a tree that was built but never placed.
    for (auto& object : objects_) {
        if (object->alive()) destroyNow(*object);
    }
    // Suspended tasks go while the objects their locals may refer to are still in memory.
    for (auto& task : tasks_) {
        if (task->handle) task->handle.destroy();
    }
    tasks_.clear();
    timedCalls_.clear();
    // components_ holds plain pointers into the objects, so it is emptied before objects_ frees
    // them. The systems go last and outlive every object.
    components_.clear();
    objects_.clear();
    systems_.clear();
}

Preferences& Engine::preferences() {
    if (!preferences_) {
        // The user's data folder is only asked for when the configuration names no file.
        const auto file = config_.preferencesFile.empty() ? userDataDir() / "preferences.json"
                                                          : config_.preferencesFile;
        preferences_ = std::make_unique<Preferences>(file);
    }
    return *preferences_;
}

bool Engine::loadProjectSettings() {
    if (config_.assetsRoot.empty() && !config_.assets) return false;
    auto loaded = ProjectSettings::load(assets_);
    if (!loaded) return false;
    *project_ = std::move(*loaded);
    // The frame loop reads the step from time_, not from project_, so the new value has to be
    // copied over.
    time_.fixedDeltaTime = project_->fixedStep;
    return true;
}

// --- Objects ----------------------------------------------------------------------------------

bool Engine::onEngineThread(const char* call) const {
    // Hands the outcome of the check back, so that callers such as Destroy() and frame() can leave
    // without touching any state.
    return KILN_ASSERT(thisThread() == thread_,
                       std::string(call) +
                           " from another thread than the one that made the engine: the engine "
                           "runs on that thread only");
}

// The object has no scene yet, which keeps it inactive: setActiveFlags() demands one. It is held
// by unique_ptr, so the returned reference survives growth of objects_.
SceneObject& Engine::newDetachedObject(std::string name) {
    onEngineThread("Making an object");
    ++objectsCreated_;
    objects_.push_back(std::make_unique<SceneObject>(*this, std::move(name)));
    return *objects_.back();
}

std::uint32_t Engine::newInstanceId() {
    // Skips 0 on wrap-around: after 4294967295 the first increment gives 0 and the second gives 1.
    if (++lastInstanceId_ == 0) ++lastInstanceId_;
    return lastInstanceId_;
}

SceneObject& Engine::createObject(std::string name, SceneNode* parent) {
    SceneObject& object = newDetachedObject(std::move(name));
    place(object, parent ? parent->object().scene() : activeScene_, parent);
    return object;
}

void Engine::place(SceneObject& root, Scene* scene, SceneNode* parent) {
    root.scene_ = scene;
    if (parent) {
        root.node_.setParent(parent, false);  // links, takes the parent's scene, wakes
    } else {
        // The root is listed before hierarchyChanged() because that call may run Awake and
        // OnEnable, and a search made there should find the new object. With a null scene the tree
        // is neither listed nor woken.
        if (scene) scene->roots_.push_back(&root.node_);
        hierarchyChanged(root, scene);
    }
}

void Engine::hierarchyChanged(SceneObject& object, Scene* scene) {
    // The scene goes first: activity depends on it, and callbacks run by refreshActive() may ask
    // for it.
    setSceneOfTree(object, scene);
    refreshActive(object);
}

void Engine::setSceneOfTree(SceneObject& object, Scene* scene) {
    object.scene_ = scene;
    for (SceneNode* child : object.node_.children_) setSceneOfTree(child->object(), scene);
}

// Works in two phases. All flags in the subtree are settled first and callbacks run afterwards, so
// a callback sees the final activity of the whole tree and not a half-updated one.
void Engine::refreshActive(SceneObject& object) {
    const SceneNode* parent = object.node_.parent();
    const bool parentActive = parent ? parent->object().activeInHierarchy_ : true;
    std::vector<SceneObject*> woke;
    std::vector<SceneObject*> slept;
    setActiveFlags(object, parentActive, woke, slept);
    for (SceneObject* gone : slept) sleep(*gone);
    for (SceneObject* alive : woke) {
        // An earlier callback in this loop may have destroyed or deactivated this object. It can
        // still be read, as its memory is not released until freeDestroyed().
        if (alive->alive() && alive->activeInHierarchy_) wake(*alive);
    }
}

// Records only the objects whose activity flips, parents before children. For example, when an
// active parent with an active child gets activeSelf_ = false, both land in `slept`, though the
// child's own activeSelf_ stays true; switching the parent back on puts both in `woke`.
void Engine::setActiveFlags(SceneObject& object, bool parentActive, std::vector<SceneObject*>& woke,
                            std::vector<SceneObject*>& slept) {
    // A pending object counts as inactive, which is how destroyNow() gets OnDisable for a whole
    // tree from an ordinary refresh.
    const bool active = object.alive() && !object.destroyPending_ && object.scene_ &&
                        object.activeSelf_ && parentActive;
    if (active != object.activeInHierarchy_) {
        object.activeInHierarchy_ = active;
        (active ? woke : slept).push_back(&object);
    }
    for (SceneNode* child : object.node_.children_) {
        setActiveFlags(child->object(), active, woke, slept);
    }
}

void Engine::wake(SceneObject& object) {
    // A callback may deactivate or destroy this object, or add components to it: walk a copy
    // and re-check before each component.
    std::vector<Component*> components;
    for (auto& component : object.components_) components.push_back(component.get());
    for (Component* component : components) {
        if (!object.activeInHierarchy_) return;
        if (!component->alive()) continue;
        // Awake runs once in a component's life, so a reactivated object only gets OnEnable. Each
        // component finishes both before the next one begins.
        if (!component->awoken_) awaken(*component);
        if (component->alive() && component->enabled_ && object.activeInHierarchy_) {
            enable(*component);
        }
    }
}

// Systems are told last, after OnDisable has run and the object's tasks have been stopped.
void Engine::sleep(SceneObject& object) {
    for (auto& component : object.components_) {
        if (component->alive()) disable(*component);
    }
    stopTasksOf(object);
    for (std::size_t i = 0; i < systems_.size(); ++i) systems_[i]->objectDeactivated(object);
}

void Engine::awaken(Component& component) {
    // Set before the callback, so that an Awake which switches its object off and on again is not
    // run twice. The component is queued for Start beforehand too, so an Awake that throws does
    // not cost it its Start.
    component.awoken_ = true;
    pendingStart_.push_back(&component);
    dispatch(component, "Awake", [&] { component.Awake(); });
}

void Engine::enable(Component& component) {
    // enabledCalled_ records that OnEnable was issued, while enabled_ is only the wish. Testing it
    // here and in disable() keeps the two callbacks strictly alternating however often activity is
    // refreshed.
    if (component.enabledCalled_) return;
    component.enabledCalled_ = true;
    // A link through an empty reference fails like OnEnable itself would, and OnEnable still runs.
    if (component.subscriptions_) {
        dispatch(component, "OnEnable", [&] { component.subscriptions_->connect(); });
    }
    dispatch(component, "OnEnable", [&] { component.OnEnable(); });
}

void Engine::disable(Component& component) {
    if (!component.enabledCalled_) return;
    component.enabledCalled_ = false;
    dispatch(component, "OnDisable", [&] { component.OnDisable(); });
    // Mirrors enable(): links are made before OnEnable and cut after OnDisable, so they exist
    // throughout both callbacks.
    if (component.subscriptions_) component.subscriptions_->disconnect();
}

void Engine::componentAttached(Component& component) {
    components_.push_back(&component);
    SceneObject& object = *component.object_;
    // On a tree still being built nothing runs yet; wake() does it once the tree is placed.
    if (!object.activeInHierarchy_) return;
    awaken(component);
    // Awake may have destroyed or disabled the component, or deactivated its object, so all three
    // are checked again.
    if (component.alive() && component.enabled_ && object.activeInHierarchy_) enable(component);
}

void Engine::componentEnabledChanged(Component& component) {
    // Before Awake there is nothing to pair up: wake() reads enabled_ when the time comes.
    if (!component.alive() || !component.awoken_) return;
    if (component.enabled_ && component.object_->activeInHierarchy_) {
        enable(component);
    } else {
        disable(component);
    }
}

// Only marks and queues: the object stays alive, and its callbacks go on, until destroyPending()
// at the end of the frame. The mark also makes a repeated call harmless.
void Engine::Destroy(SceneObject& object) {
    if (!onEngineThread("Engine::Destroy") || !object.alive() || object.destroyPending_) return;
    if (tearingDown_) return destroyNow(object);
    object.destroyPending_ = true;
    pendingDestroy_.push_back(&object);
}

void Engine::Destroy(Component& component) {
    if (!onEngineThread("Engine::Destroy") || !component.alive() || component.destroyPending_)
        return;
    if (tearingDown_) return destroyNow(component);
    component.destroyPending_ = true;
    pendingDestroy_.push_back(&component);
}

void Engine::DestroyImmediate(SceneObject& object) {
    if (onEngineThread("Engine::DestroyImmediate")) destroyNow(object);
}
void Engine::DestroyImmediate(Component& component) {
    if (onEngineThread("Engine::DestroyImmediate")) destroyNow(component);
}

// Goes depth first: children are fully destroyed before this object's own components get
// OnDestroy. The object counts as alive until the end, so its callbacks can still use it. Both
// lists are copied because children detach themselves and callbacks may add components.
void Engine::destroyNow(SceneObject& object) {
    if (!object.alive()) return;
    // OnDisable runs for the whole tree before any OnDestroy, as for a deactivation.
    object.destroyPending_ = true;
    refreshActive(object);
    std::vector<SceneNode*> children = object.node_.children_;
    for (SceneNode* child : children) destroyNow(child->object());
    std::vector<Component*> components;
    for (auto& component : object.components_) components.push_back(component.get());
    for (Component* component : components) destroyNow(*component);
    object.node_.detach();
    object.markDestroyed();
    destroyedSomething_ = true;
}

void Engine::destroyNow(Component& component) {
    if (!component.alive()) return;
    component.destroyPending_ = true;
    disable(component);
    // A component that never woke gets no OnDestroy, just as it got no Awake.
    if (component.awoken_) dispatch(component, "OnDestroy", [&] { component.OnDestroy(); });
    cancelInvoke(component, {});
    // Runs after OnDestroy so that a task started by that callback is stopped as well.
    stopTasks(component, {}, true);
    component.markDestroyed();
    destroyedSomething_ = true;
}

// Must not run while a callback or a walk over a component snapshot is under way, since those hold
// plain pointers. The flag spares frames without any destruction the scan.
void Engine::freeDestroyed() {
    if (!destroyedSomething_) return;
    destroyedSomething_ = false;
    auto dead = [](const Object* object) { return !object->alive(); };
    // The plain pointer lists are purged first: the test reads each object, so the owners must
    // still hold it.
    std::erase_if(components_, dead);
    std::erase_if(pendingStart_, dead);
    for (auto& object : objects_) {
        std::erase_if(object->components_, [](const auto& c) { return !c->alive(); });
    }
    std::erase_if(objects_, [](const auto& object) { return !object->alive(); });
}

void Engine::discardDetached(SceneObject& root) {
    // Never placed, so no callback has run: the tree only has to go away.
    for (SceneNode* child : root.node_.children_) discardDetached(child->object());
    for (auto& component : root.components_) component->markDestroyed();
    root.markDestroyed();
    destroyedSomething_ = true;
}

// --- Instantiation ----------------------------------------------------------------------------

SceneObject& Engine::copyTree(const SceneObject& original, CopyContext& remap) {
    struct Pair {
        const Component* from;
        Component* to;
        const TypeInfo* type;
    };
    std::vector<Pair> pairs;
    std::function<SceneObject&(const SceneObject&, SceneObject*)> copyObject =
        [&](const SceneObject& from, SceneObject* parent) -> SceneObject& {
        SceneObject& to = newDetachedObject(from.name_);
        remap.add(&from, &to);
        to.layer_ = from.layer_;
        to.activeSelf_ = from.activeSelf_;
        to.node_.localPosition_ = from.node_.localPosition_;
        to.node_.localRotation_ = from.node_.localRotation_;
        to.node_.localScale_ = from.node_.localScale_;
        if (parent) {
            // Linked by hand, not through setParent(), so that nothing wakes while fields still
            // hold their defaults.
            to.node_.parent_ = &parent->node_;
            parent->node_.children_.push_back(&to.node_);
        }
        for (const auto& component : from.components_) {
            if (!component->alive()) continue;
            const TypeInfo* type = component->typeInfo();
            if (!type || !type->create) {
                log::error("Cannot copy component " + detail::describe(*component) +
                           ": its type is not registered");
                continue;
            }
            Component& copy = to.attach(type->create());
            // Written straight to the field, since the copy is not awake; wake() acts on it after
            // placing.
            copy.enabled_ = component->enabled_;
            remap.add(component.get(), &copy);
            pairs.push_back({component.get(), &copy, type});
        }
        for (const SceneNode* child : from.node_.children_) copyObject(child->object(), &to);
        return to;
    };
    SceneObject& root = copyObject(original, nullptr);
    for (const Pair& pair : pairs) {
        for (const FieldInfo& field : pair.type->fields) field.copy(*pair.from, *pair.to, remap);
    }
    return root;
}

SceneObject& Engine::instantiate(const SceneObject& original, SceneNode* parent) {
    CopyContext remap;
    SceneObject& copy = copyTree(original, remap);
    place(copy, parent ? parent->object().scene() : activeScene_, parent);
    return copy;
}

SceneObject& Engine::instantiate(const SceneObject& original, glm::vec3 position,
                                 glm::quat rotation, SceneNode* parent) {
    CopyContext remap;
    SceneObject& copy = copyTree(original, remap);
    // The pose is the copy's from its first callback on.
    if (parent) {
        // The parent is set for a moment only, so that the world pose is converted to a local one
        // against it. It is cleared again so that setParent() does the real linking and waking,
        // with the pose already in place.
        copy.node_.parent_ = parent;
        copy.node_.setPositionAndRotation(position, rotation);
        copy.node_.parent_ = nullptr;
        copy.node_.setParent(parent, false);
    } else {
        copy.node_.setPositionAndRotation(position, rotation);
        place(copy, activeScene_, nullptr);
    }
    return copy;
}

// The path is compared as written. The returned pointer stays valid as more templates are loaded,
// because the list holds them by unique_ptr. A failed read is not remembered, so the next call
// tries the file again.
const ObjectTemplate* Engine::loadTemplate(std::string_view assetPath) {
    for (const auto& [path, loaded] : templates_) {
        if (path == assetPath) return loaded.get();
    }
    SceneFileReader reader(*this);
    SceneObject* root = reader.readTemplate(assetPath);
    if (!root) return nullptr;
    templates_.emplace_back(std::string(assetPath),
                            std::make_unique<ObjectTemplate>(std::string(assetPath), *root));
    return templates_.back().second.get();
}

// --- Finding ----------------------------------------------------------------------------------

void Engine::forEachObject(bool includeInactive,
                           const std::function<bool(SceneObject&)>& visit) const {
    bool go = true;
    for (const auto& scene : scenes_) {
        if (!scene->loaded_) continue;
        for (SceneNode* root : scene->roots_) {
            visitTree(root->object(), includeInactive, visit, go);
            if (!go) return;
        }
    }
}

void Engine::visitTree(SceneObject& object, bool includeInactive,
                       const std::function<bool(SceneObject&)>& visit, bool& go) const {
    // An inactive object hides its whole subtree, which loses nothing: setActiveFlags() never
    // leaves a child active under an inactive parent.
    if (!object.alive() || (!includeInactive && !object.activeInHierarchy_)) return;
    if (!visit(object)) {
        go = false;
        return;
    }
    for (SceneNode* child : object.node_.children_) {
        visitTree(child->object(), includeInactive, visit, go);
        if (!go) return;
    }
}

SceneObject* Engine::findObject(std::string_view name) const {
    SceneObject* found = nullptr;
    forEachObject(false, [&](SceneObject& object) {
        if (object.name() != name) return true;
        found = &object;
        return false;
    });
    return found;
}

// --- Frame ------------------------------------------------------------------------------------

void Engine::frame() {
    if (config_.deterministic) return frame(config_.frameDuration);
    const double now =
        std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
    // The first frame has no earlier time to measure from (lastRealTime_ starts at -1) and lasts
    // the configured duration. The subtraction is done in double, as clock readings can be too
    // large for float to keep frame-sized differences.
    const double elapsed = lastRealTime_ < 0 ? config_.frameDuration : now - lastRealTime_;
    lastRealTime_ = now;
    frame(static_cast<float>(elapsed));
}

void Engine::runFrames(int count) {
    for (int i = 0; i < count; ++i) frame();
}

void Engine::runFor(float seconds) {
    // The margin absorbs rounding: sixty frames of 1/60 s may add up to just under 1, and without
    // it a 61st would run.
    const double end = time_.time + seconds - kTimeEpsilon;
    while (time_.time < end) {
        frame(config_.frameDuration);
        if (paused()) return;
    }
}

void Engine::frame(float seconds) {
    if (!onEngineThread("Engine::frame")) return;
    if (!KILN_ASSERT(!inFrame_,
                     "Engine::frame was called from inside a frame of the same engine; "
                     "a frame runs to its end before the next one starts")) {
        return;
    }
    inFrame_ = true;
    struct FrameEnds {
        bool& inFrame;
        // Clears the flag on every way out, including an exception from a hook or system, which
        // dispatch() does not catch. Otherwise each later frame would be refused.
        ~FrameEnds() { inFrame = false; }
    } ends{inFrame_};
    const float real = std::max(0.0f, seconds);
    const float scale = paused() ? 0.0f : time_.timeScale;
    // The cap applies before the scale. With a maximum of 0.1, a real 0.5 s at time scale 2 gives
    // 0.2 s of game time, while unscaledTime still advances by 0.5.
    const float scaled = std::min(real, time_.maximumDeltaTime) * scale;
    ++time_.frameCount;
    time_.unscaledDeltaTime = real;
    time_.unscaledTime += real;
    time_.deltaTime = scaled;
    time_.time += scaled;

    // 1. Input.
    if (inputPump_) inputPump_(input_, time_.frameCount);
    input_.beginFrame();

    // 2. Fixed steps.
    fixedAccumulator_ += scaled;
    // Left-over time carries to the next frame. With a step of 0.02 and frames of 0.05, the first
    // frame runs two steps and keeps 0.01, and the second has 0.06 and runs three. The margin
    // keeps a step from slipping a frame through rounding, and a step of zero or less runs none
    // instead of looping forever.
    while (time_.fixedDeltaTime > 0 && fixedAccumulator_ + kTimeEpsilon >= time_.fixedDeltaTime) {
        fixedAccumulator_ -= time_.fixedDeltaTime;
        fixedStep();
    }

    // 3. Start, then Update.
    runStarts();
    eachUpdating("Update", [](Component& c) { c.Update(); });

    // 4. Tasks, then timed calls.
    runTasks();
    runTimedCalls();

    // 5. Tweens and other per-frame services. Systems and hooks may be added while these lists
    // are walked (a tween started from a callback creates the tween system), hence the indexes.
    for (std::size_t i = 0; i < frameHooks_.size(); ++i) {
        const auto hook = frameHooks_[i];  // a copy: the list may grow while it runs
        hook(scaled);
    }

    // 6. LateUpdate.
    eachUpdating("LateUpdate", [](Component& c) { c.LateUpdate(); });

    // 7. Cameras, then drawing.
    for (std::size_t i = 0; i < systems_.size(); ++i) systems_[i]->beforeRender();
    for (std::size_t i = 0; i < systems_.size(); ++i) systems_[i]->render();
    for (std::size_t i = 0; i < systems_.size(); ++i) systems_[i]->renderOverlay();

    // 8. Deferred destruction, then scene operations.
    destroyPending();
    advanceSceneOperations();
    // Last in the frame, when no component callback or snapshot walk is running any more.
    freeDestroyed();
}

void Engine::fixedStep() {
    const float frameDelta = time_.deltaTime;
    time_.inFixedStep = true;
    // Code that reads deltaTime inside FixedUpdate or a contact callback gets the step length; the
    // frame's value is put back below for Update.
    time_.deltaTime = time_.fixedDeltaTime;
    eachUpdating("FixedUpdate", [](Component& c) { c.FixedUpdate(); });
    for (std::size_t i = 0; i < systems_.size(); ++i) systems_[i]->simulate(time_.fixedDeltaTime);
    // A second pass, so contact callbacks run only after every system has finished simulating.
    for (std::size_t i = 0; i < systems_.size(); ++i) systems_[i]->dispatchContacts();
    time_.deltaTime = frameDelta;
    time_.inFixedStep = false;
}

void Engine::eachUpdating(const char* what, void (*call)(Component&)) {
    // Components added during the pass wait for the next one. Those destroyed or disabled
    // meanwhile are still in the copy but fail the test below.
    const std::vector<Component*> snapshot = components_;
    for (Component* component : snapshot) {
        if (component->alive() && component->started_ && component->enabledCalled_) {
            dispatch(*component, what, [&] { call(*component); });
        }
    }
}

// Repeats because a Start may create components that need theirs before this frame's Update. Say A
// is enabled, B is not, and A's Start creates an enabled C. Pass one starts A and leaves B, C;
// pass two starts C and leaves B; pass three starts nothing and ends the loop, with B kept for a
// later frame.
void Engine::runStarts() {
    while (!pendingStart_.empty()) {
        std::vector<Component*> batch = std::move(pendingStart_);
        pendingStart_.clear();
        std::vector<Component*> waiting;
        bool started = false;
        for (Component* component : batch) {
            if (!component->alive() || component->started_) continue;
            if (!component->enabledCalled_) {
                waiting.push_back(component);  // Start waits until it is enabled and active
                continue;
            }
            // Set before the call, so a Start that throws is not repeated and the component still
            // gets its updates.
            component->started_ = true;
            started = true;
            dispatch(*component, "Start", [&] { component->Start(); });
        }
        // Waiting components go ahead of those queued during this pass, which keeps the older ones
        // first.
        pendingStart_.insert(pendingStart_.begin(), waiting.begin(), waiting.end());
        if (!started) break;
    }
}

void Engine::destroyPending() {
    // Loops because an OnDestroy may call Destroy() on something else, which then goes in this
    // same frame.
    while (!pendingDestroy_.empty()) {
        std::vector<Object*> batch = std::move(pendingDestroy_);
        pendingDestroy_.clear();
        for (Object* target : batch) {
            // A target may already have died with its parent or object earlier in the batch.
            if (!target->alive()) continue;
            if (auto* object = dynamic_cast<SceneObject*>(target)) {
                destroyNow(*object);
            } else if (auto* component = dynamic_cast<Component*>(target)) {
                destroyNow(*component);
            }
        }
    }
}

void Engine::quit() {
    if (quitRequested_) return;
    // Set before the callbacks, so a quit() made from OnApplicationQuit returns at once.
    quitRequested_ = true;
    const std::vector<Component*> snapshot = components_;
    for (Component* component : snapshot) {
        // Unlike updates, this also reaches disabled and inactive components, provided they have
        // been awake.
        if (component->alive() && component->awoken_) {
            dispatch(*component, "OnApplicationQuit", [&] { component->OnApplicationQuit(); });
        }
    }
}

void Engine::setPauseHold(PauseHold hold, bool held) {
    const auto bit = static_cast<std::uint8_t>(hold);
    // Each hold has its own bit. With Focus (1) and Game (4) set the value is 5; releasing Game
    // leaves 1, so the engine stays paused until Focus is released too.
    pauseHolds_ = held ? (pauseHolds_ | bit) : (pauseHolds_ & ~bit);
}

bool Engine::pauseHeld(PauseHold hold) const {
    return (pauseHolds_ & static_cast<std::uint8_t>(hold)) != 0;
}

int Engine::releaseMemory() {
    int dropped = 0;
    for (const auto& system : systems_) dropped += system->releaseMemory();
    const std::vector<Component*> snapshot = components_;
    for (Component* component : snapshot) {
        if (component->alive() && component->awoken_) {
            // A callback that throws adds nothing to the count, and the remaining components are
            // still asked.
            dispatch(*component, "OnLowMemory", [&] { dropped += component->OnLowMemory(); });
        }
    }
    return dropped;
}

// --- Failures ---------------------------------------------------------------------------------

void Engine::reportFailure(const Component* component, const char* what, std::exception_ptr error) {
    const std::string who = component ? detail::describe(*component) : std::string("callback");
    // Turns the address of the failing reference into the name of the registered field at that
    // place in the component, or "a reference" when there is no component, type or matching field.
    auto fieldOf = [&](const void* address) -> std::string {
        const TypeInfo* type = component ? component->typeInfo() : nullptr;
        const std::string field = type ? type->fieldAt(*component, address) : std::string();
        return field.empty() ? std::string("a reference") : "field '" + field + "'";
    };
    try {
        // Rethrowing is how the type held by an exception_ptr can be told apart. Handlers are
        // tried in order, so the engine's own errors are listed before the general ones.
        std::rethrow_exception(error);
    } catch (const MissingReference& e) {
        log::error(who + ": " + what + ": " + fieldOf(e.source()) + " is not set or its object " +
                   "was destroyed");
    } catch (const IndexOutOfRange& e) {
        log::error(who + ": " + what + ": " + fieldOf(e.source()) + ": " + e.what());
    } catch (const std::exception& e) {
        log::error(who + ": " + what + " failed: " + e.what());
    } catch (...) {
        log::error(who + ": " + what + " failed");
    }
}

namespace detail {
// A null subscriber is allowed: the line then begins with "callback" in place of a component's
// description.
void reportEventCallbackFailure(const Component* subscriber, std::exception_ptr error) {
    Engine::reportFailure(subscriber, "event callback", error);
}
}  // namespace detail

}  // namespace kiln
