// Tweens: the waiting and running tweens of one engine. It is an engine system, made on first
// use and advanced by the engine's frame hook at step 5; it lives as long as its engine.
// The functions of tween.h are the usual way in; start() is for tweening any other property.
#pragma once

#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "kiln/core/engine_system.h"
#include "kiln/tween/tween.h"

namespace kiln {

class Engine;

class Tweens : public EngineSystem {
public:
    // Writes the eased progress into the target: 0 at the start value, 1 at the end value,
    // outside [0, 1] for overshooting eases. `end` is true on the last step only, which must set
    // the end value exactly rather than by interpolation.
    using Step = std::function<void(float eased, bool end)>;
    // Reads the start value when the tween begins (after its delay) and returns its Step.
    using Begin = std::function<Step()>;

    // The engine's tween system, made and hooked into its frame on first use.
    static Tweens& of(Engine& engine);
    // The tween system of the engine, if it has one yet.
    static Tweens* find(const Engine& engine);

    Tweens(const Tweens&) = delete;
    Tweens& operator=(const Tweens&) = delete;
    ~Tweens() override = default;

    // A tween that lasts `seconds` (after its delay) and stops silently once `owner` is
    // destroyed. Negative or non-finite seconds log an error and count as 0.
    Tween start(const Object& owner, float seconds, Begin begin);

    // As tween::cancel and tween::isTweening, for this engine.
    void cancel(const Object& target);
    bool cancel(TweenId id);
    bool isTweening(const Object& target) const;

private:
    friend class Tween;
    struct Record;

    explicit Tweens(Engine& engine);

    Record* running(TweenId id) const;
    void advance(float dt);
    void advance(Record& tween, float dt);
    void finish(Record& tween);
    // "Tween 3 of 'Gates/Left'", for log lines.
    static std::string describe(const Record& tween);
    // `seconds`, or 0 after an error line when it is negative or not finite.
    static double validSeconds(const Record& tween, float seconds, const char* what);
    void reportFailure(const Record& tween, const std::string& what,
                       std::exception_ptr error) const;

    Engine& engine_;
    // Records keep their address while the list grows, so a callback may add tweens while one
    // of them is being advanced. Finished ones are removed after each advance.
    std::vector<std::unique_ptr<Record>> tweens_;
    TweenId nextId_ = 1;
    // Handles watch this instead of pointing at the system, which goes away with its engine.
    std::shared_ptr<Tweens* const> self_;
};

}  // namespace kiln
