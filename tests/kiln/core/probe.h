// A component that writes each of its callbacks to a journal, with hooks to act inside them.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "kiln/core/component.h"
#include "kiln/core/scene_object.h"
#include "kiln/core/type_registry.h"

namespace kiln::testing {

// Records which callbacks the engine runs, and in what order. Each callback of Probe goes through
// note(), which appends "tag.callback" to a journal shared by the process and then runs the hook a
// test may have set for it. Tests clear the journal before they start and compare its entries
// afterwards. The described fields, among them this enum, let scene files fill a Probe by name,
// which needs registerType() to be called first.
enum class ProbeMood { Calm, Eager, Sleepy };

}  // namespace kiln::testing

// Names belong to enumerators by position: index 1 is "Eager", the value of ProbeMood::Eager. A
// change to the order or number of enumerators has to be made here too.
template <>
struct kiln::EnumNames<kiln::testing::ProbeMood> {
    static constexpr const char* names[] = {"Calm", "Eager", "Sleepy"};
};

namespace kiln::testing {

class Probe : public Component {
public:
    // Shared by all probes and kept apart from them, so entries written in OnDestroy outlast the
    // component. Returned by reference so that tests can empty it.
    static std::vector<std::string>& journal() {
        static std::vector<std::string> entries;
        return entries;
    }
    // These strings are the keys that scene files use under "fields", so renaming one breaks the
    // files that set it.
    static void describe(TypeBuilder<Probe>& type) {
        type.field("tag", &Probe::tag)
            .field("target", &Probe::target)
            .field("targets", &Probe::targets)
            .field("speed", &Probe::speed)
            .field("mood", &Probe::mood)
            .method("Ping", &Probe::Ping);
    }
    static void registerType() { TypeRegistry::global().add<Probe>("Probe"); }

    std::string tag = "probe";
    Ref<SceneObject> target;
    std::vector<Ref<SceneNode>> targets;
    float speed = 0.0f;
    ProbeMood mood = ProbeMood::Calm;

    // Runs inside the named callback, after it is journalled.
    std::function<void(Probe&)> onAwake, onEnable, onStart, onUpdate, onDisable;

    void Ping() { note("Ping"); }
    void Awake() override { note("Awake", onAwake); }
    void OnEnable() override { note("OnEnable", onEnable); }
    void OnDisable() override { note("OnDisable", onDisable); }
    void Start() override { note("Start", onStart); }
    void FixedUpdate() override { note("FixedUpdate"); }
    void Update() override { note("Update", onUpdate); }
    void LateUpdate() override { note("LateUpdate"); }
    void OnDestroy() override { note("OnDestroy"); }

private:
    // The entry is written before the hook runs. Whatever the hook sets off is therefore
    // journalled after it, and the entry remains even if the hook throws.
    void note(const std::string& what, const std::function<void(Probe&)>& hook = {}) {
        journal().push_back(tag + "." + what);
        if (hook) hook(*this);
    }
};

}  // namespace kiln::testing
