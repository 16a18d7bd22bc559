#include "kiln/tween/tweens.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

#include "kiln/base/log.h"
#include "kiln/core/engine.h"
#include "kiln/core/scene_object.h"
#include "kiln/core/type_registry.h"

namespace kiln {

struct Tweens::Record {
    TweenId id = 0;
    std::shared_ptr<detail::Liveness> life;
    const Object* owner = nullptr;
    // The owner seen as a component, or nullptr: failure lines name it, and cancelling its
    // scene object reaches it.
    const Component* component = nullptr;
    double duration = 0.0;
    double delay = 0.0;
    double elapsed = 0.0;
    Ease curve = Ease::Linear;
    std::uint64_t createdInFrame = 0;
    Begin begin;
    Step step;
    std::function<void()> onComplete;
    bool started = false;
    bool done = false;

    bool alive() const { return life->object != nullptr; }
    // Only a live record is compared: a dead owner's address may already be someone else's.
    bool belongsTo(const Object& target) const {
        if (done || !alive()) return false;
        return owner == &target || (component && &component->gameObject() == &target);
    }
};

std::string Tweens::describe(const Record& tween) {
    std::string line = "Tween " + std::to_string(tween.id) + " of ";
    if (!tween.alive()) return line + "a destroyed object";
    if (tween.component) return line + detail::describe(*tween.component);
    if (const auto* object = dynamic_cast<const SceneObject*>(tween.owner)) {
        return line + "'" + object->path() + "'";
    }
    return line + "object " + std::to_string(tween.owner->instanceId());
}

double Tweens::validSeconds(const Record& tween, float seconds, const char* what) {
    if (std::isfinite(seconds) && seconds >= 0.0f) return seconds;
    char shown[32];
    std::snprintf(shown, sizeof shown, "%g", seconds);
    log::error(describe(tween) + ": a " + what + " of " + shown +
               " seconds is not a valid time; using 0");
    return 0.0;
}

Tweens::Tweens(Engine& engine) : engine_(engine), self_(std::make_shared<Tweens* const>(this)) {}

Tweens& Tweens::of(Engine& engine) {
    if (Tweens* existing = find(engine)) return *existing;
    Tweens& made = engine.addSystem(std::unique_ptr<Tweens>(new Tweens(engine)));
    // The engine destroys its systems last and calls no hook after that, so `made` outlives
    // every call.
    engine.addFrameHook([&made](float dt) { made.advance(dt); });
    return made;
}

Tweens* Tweens::find(const Engine& engine) {
    return engine.system<Tweens>();
}

Tween Tweens::start(const Object& owner, float seconds, Begin begin) {
    auto record = std::make_unique<Record>();
    record->id = nextId_++;
    record->life = owner.liveness();
    record->owner = &owner;
    record->component = dynamic_cast<const Component*>(&owner);
    record->duration = validSeconds(*record, seconds, "duration");
    record->createdInFrame = engine_.time().frameCount;
    record->begin = std::move(begin);
    const TweenId id = record->id;
    tweens_.push_back(std::move(record));
    return Tween(self_, id);
}

Tweens::Record* Tweens::running(TweenId id) const {
    // A handle is mostly used right after its tween was added, at the back.
    for (auto it = tweens_.rbegin(); it != tweens_.rend(); ++it) {
        Record& tween = **it;
        if (tween.id == id) return tween.done || !tween.alive() ? nullptr : &tween;
    }
    return nullptr;
}

void Tweens::cancel(const Object& target) {
    for (auto& tween : tweens_) {
        if (tween->belongsTo(target)) tween->done = true;
    }
}

bool Tweens::cancel(TweenId id) {
    Record* tween = running(id);
    if (!tween) return false;
    tween->done = true;
    return true;
}

bool Tweens::isTweening(const Object& target) const {
    return std::any_of(tweens_.begin(), tweens_.end(),
                       [&](const auto& tween) { return tween->belongsTo(target); });
}

void Tweens::advance(float dt) {
    const std::uint64_t frame = engine_.time().frameCount;
    // Tweens added meanwhile (by a completion callback, or earlier in this frame) begin with the
    // next frame: this frame's time passed before they existed.
    const std::size_t count = tweens_.size();
    for (std::size_t i = 0; i < count; ++i) {
        Record& tween = *tweens_[i];
        if (tween.done || tween.createdInFrame == frame) continue;
        advance(tween, dt);
    }
    // Cancelled records wait until here: one may be cancelled from inside its own step.
    std::erase_if(tweens_, [](const auto& tween) { return tween->done || !tween->alive(); });
}

void Tweens::advance(Record& tween, float dt) {
    if (!tween.alive()) {
        tween.done = true;
        return;
    }
    tween.elapsed += dt;
    if (!tween.started && tween.elapsed + kTimeEpsilon < tween.delay) return;
    const bool end = tween.elapsed + kTimeEpsilon >= tween.delay + tween.duration;
    try {
        if (!tween.started) {
            tween.started = true;
            tween.step = tween.begin();
        }
        float eased = 1.0f;
        if (!end) {
            const double progress = (tween.elapsed - tween.delay) / tween.duration;
            eased = ease(tween.curve, static_cast<float>(std::clamp(progress, 0.0, 1.0)));
        }
        tween.step(eased, end);
    } catch (...) {
        // A failing step would fail again every frame: one line, and the tween ends.
        tween.done = true;
        reportFailure(tween, "step", std::current_exception());
        return;
    }
    if (end) finish(tween);
}

void Tweens::finish(Record& tween) {
    // The step may have cancelled the tween or destroyed its target; either way it ends quietly.
    const bool completed = !tween.done && tween.alive();
    tween.done = true;
    if (!completed || !tween.onComplete) return;
    // Moved out first: the callback may add tweens, or cancel this one's target.
    const std::function<void()> onComplete = std::move(tween.onComplete);
    try {
        onComplete();
    } catch (...) {
        reportFailure(tween, "completion callback", std::current_exception());
    }
}

void Tweens::reportFailure(const Record& tween, const std::string& what,
                           std::exception_ptr error) const {
    if (tween.component && tween.alive()) {
        engine_.reportFailure(tween.component, ("tween " + what).c_str(), error);
        return;
    }
    try {
        std::rethrow_exception(error);
    } catch (const std::exception& e) {
        log::error(describe(tween) + ": " + what + " failed: " + e.what());
    } catch (...) {
        log::error(describe(tween) + ": " + what + " failed");
    }
}

// --- Handle -----------------------------------------------------------------------------------

bool Tween::running() const {
    const auto system = system_.lock();
    return system && (*system)->running(id_);
}

Tween& Tween::setDelay(float seconds) {
    const auto system = system_.lock();
    Tweens::Record* tween = system ? (*system)->running(id_) : nullptr;
    if (tween && !tween->started) tween->delay = Tweens::validSeconds(*tween, seconds, "delay");
    return *this;
}

Tween& Tween::setEase(Ease curve) {
    const auto system = system_.lock();
    if (Tweens::Record* tween = system ? (*system)->running(id_) : nullptr) tween->curve = curve;
    return *this;
}

Tween& Tween::setOnComplete(std::function<void()> onComplete) {
    const auto system = system_.lock();
    if (Tweens::Record* tween = system ? (*system)->running(id_) : nullptr) {
        tween->onComplete = std::move(onComplete);
    }
    return *this;
}

bool Tween::cancel() {
    const auto system = system_.lock();
    return system && (*system)->cancel(id_);
}

}  // namespace kiln
