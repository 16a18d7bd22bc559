// Shared pieces of the animation tests: a receiver of animation events, colour and alpha
// widgets standing in for the UI toolkit's, controllers written inline, and a throw-away
// assets folder.
#pragma once

#include <gtest/gtest.h>

#include <cctype>
#include <filesystem>
#include <fstream>
#include <memory>
#include <nlohmann/json.hpp>
#include <ostream>
#include <random>
#include <string>
#include <vector>

#include "kiln/anim/animator.h"
#include "kiln/anim/animator_controller.h"
#include "kiln/anim/color_target.h"
#include "kiln/core/engine.h"
#include "kiln/core/load_context.h"
#include "kiln/core/type_registry.h"
#include "kiln/tween/alpha_target.h"
#include "support/temp_assets.h"

namespace kiln::testing {

// Names a table's case in test listings instead of dumping its bytes. It lives in the anonymous
// namespace that holds the test files' Case structs, where gtest's printer looks for it.
namespace {
template <class Case>
requires requires(const Case& c) {
    c.what;
}
void PrintTo(const Case& c, std::ostream* out) {
    *out << c.what;
}
}  // namespace

// Journals every animation event it receives with the frame and its animator's state time.
class Listener : public Component {
public:
    struct Call {
        std::string method;
        std::uint64_t frame;
        double stateTime;
    };

    static void describe(TypeBuilder<Listener>& type) {
        type.method("OnA", &Listener::OnA)
            .method("OnB", &Listener::OnB)
            .method("OnC", &Listener::OnC)
            .method("Vanish", &Listener::Vanish)
            .method("Retrigger", &Listener::Retrigger)
            .method("Count", &Listener::Count)
            .method("Say", &Listener::Say);
    }
    static void registerType() { TypeRegistry::global().add<Listener>("Listener"); }

    // Outlives the listeners, which an event may destroy.
    static std::vector<Call>& calls() {
        static std::vector<Call> journal;
        return journal;
    }
    static std::vector<std::string> names() {
        std::vector<std::string> out;
        for (const Call& call : calls()) out.push_back(call.method);
        return out;
    }

    void OnA() { note("OnA"); }
    void OnB() { note("OnB"); }
    void OnC() { note("OnC"); }
    // Destroys its own object, animator and all, at once.
    void Vanish() {
        note("Vanish");
        engine().DestroyImmediate(gameObject());
    }
    void Count(int value) { note("Count " + std::to_string(value)); }
    void Say(const std::string& word) { note("Say " + word); }
    void Retrigger() {
        note("Retrigger");
        gameObject().getComponent<Animator>()->setTrigger("go");
    }

private:
    void note(const std::string& method) {
        const Animator* animator = gameObject().getComponent<Animator>();
        calls().push_back(
            {method, engine().time().frameCount, animator ? animator->stateTime() : -1.0});
    }
};

// A widget with a colour only, as a text might be.
class ColourWidget : public Component, public ColorTarget {
public:
    glm::vec4 color() const override { return colour; }
    void setColor(glm::vec4 rgba) override { colour = rgba; }
    glm::vec4 colour{1.0f};
};

// A widget with an alpha of its own, as a canvas group.
class FadeWidget : public Component, public AlphaTarget {
public:
    float alpha() const override { return value; }
    void setAlpha(float alpha) override { value = alpha; }
    float value = 1.0f;
};

// A controller from JSON text; fails the test when it does not parse.
inline std::shared_ptr<const AnimatorController> controllerFrom(Engine& engine,
                                                                const std::string& text) {
    LoadContext context(engine, "test controller");
    auto controller = AnimatorController::parse(nlohmann::json::parse(text), context);
    EXPECT_TRUE(context.ok()) << (context.ok() ? "" : context.errors().front());
    return controller;
}

using test::TempAssets;

// A test name from a case's description: "a loop passes" becomes "ALoopPasses".
inline std::string caseName(const std::string& what) {
    std::string name;
    bool startWord = true;
    for (const char c : what) {
        if (std::isalnum(static_cast<unsigned char>(c))) {
            name += startWord ? static_cast<char>(std::toupper(static_cast<unsigned char>(c))) : c;
            startWord = false;
        } else {
            startWord = true;
        }
    }
    return name;
}
struct CaseNamer {
    template <class Info>
    std::string operator()(const Info& info) const {
        return caseName(info.param.what);
    }
};

inline void expectNear(glm::vec3 actual, glm::vec3 expected, float tolerance = 1e-4f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

}  // namespace kiln::testing
