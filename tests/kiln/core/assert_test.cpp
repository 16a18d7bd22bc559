/*
 * Checks that misuse of the engine is reported as a programmer error and that correct use stays
 * quiet. The misuse tests hand a lambda and the expected text to expectAssertion, which chooses by
 * build between a death test and a captured log. In the first case the lambda runs in a child
 * process and its changes never reach the test; in the second it runs in place and the
 * expectations inside it count. The type registry is shared by the whole process, so the component
 * types are divided up to keep a wrong registration away from a right one.
 */
#include "kiln/base/assert.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <thread>
#include <typeindex>

#include "kiln/base/log.h"
#include "kiln/core/engine.h"
#include "kiln/core/scene_object.h"
#include "kiln/core/subscriptions.h"
#include "kiln/core/type_registry.h"

namespace kiln::testing {
namespace {

// `text` as a pattern that matches only itself. Only the death tests of debug builds use it.
[[maybe_unused]] std::string literally(const std::string& text) {
    std::string pattern;
    for (char c : text) {
        // A backslash goes in front of each character a regular expression reads as an operator,
        // so "(2 < 1" becomes "\(2 < 1". Without it the brackets and dots in the messages would
        // match as syntax, not as text.
        if (std::string_view("\\^$.|?*+()[]{}").find(c) != std::string_view::npos) pattern += '\\';
        pattern += c;
    }
    return pattern;
}

// A programmer error stops a debug or sanitizer build with the message; a release build logs
// exactly one error line carrying it and goes on.
void expectAssertion(const std::function<void()>& misuse, const std::string& message) {
    if constexpr (kAssertsAreFatal) {
        // The child process dies with the message on its error output, which the pattern is
        // searched in. Variables captured by reference keep their old values in the parent.
        EXPECT_DEATH(misuse(), literally(message));
    } else {
        LogCapture capture;
        misuse();
        // Two counts are needed: this one rejects an additional error line, the next one ties the
        // expected text to exactly one line.
        EXPECT_EQ(capture.countLevel(LogLevel::Error), 1u)
            << ::testing::PrintToString(capture.texts());
        EXPECT_EQ(capture.countContaining(message), 1u)
            << ::testing::PrintToString(capture.texts());
    }
}

TEST(KilnAssert, AHoldingConditionSaysNothingAndDoesNotBuildItsMessage) {
    // The counter shows whether the macro evaluated its second argument; building the message
    // eagerly would make it 1.
    int messagesBuilt = 0;
    auto message = [&] {
        ++messagesBuilt;
        return std::string("never");
    };
    LogCapture capture;
    EXPECT_TRUE(KILN_ASSERT(1 + 1 == 2, message()));
    EXPECT_EQ(messagesBuilt, 0);
    EXPECT_TRUE(capture.lines().empty());
}

TEST(KilnAssert, AFailingConditionNamesTheMessageAndTheCondition) {
    // Starts as true, so the check below can pass only if the macro itself returned false. The
    // expected text stops after "at ", which leaves open what the assertion prints next.
    bool held = true;
    expectAssertion([&] { held = KILN_ASSERT(2 < 1, "two is not below one"); },
                    "assertion failed: two is not below one (2 < 1 at ");
    if constexpr (!kAssertsAreFatal) {
        EXPECT_FALSE(held) << "the caller can go on softly";
    }
}

struct Base : Component {
    float speed = 0.0f;
    static void describe(TypeBuilder<Base>& type) { type.field("speed", &Base::speed); }
};
// Declares no field of its own, so a "speed" found on it can only have come through the
// inheritance.
struct Derived : Base {
    static void describe(TypeBuilder<Derived>& type) { type.inherits<Base>(); }
};

// A pair of its own: the registry keeps a type as first registered, so the mistake must not
// reach the types the next test registers properly.
struct NeverRegistered : Component {
    float speed = 0.0f;
    static void describe(TypeBuilder<NeverRegistered>& type) {
        type.field("speed", &NeverRegistered::speed);
    }
};
struct Orphan : NeverRegistered {
    static void describe(TypeBuilder<Orphan>& type) { type.inherits<NeverRegistered>(); }
};

TEST(KilnAssert, InheritingFromAnUnregisteredBaseIsAProgrammerError) {
    expectAssertion(
        [] {
            // In a soft build add still returns a type that can be queried; it merely lacks what
            // the base would have given it.
            const TypeInfo& orphan = TypeRegistry::global().add<Orphan>("Orphan");
            EXPECT_EQ(orphan.findField("speed"), nullptr);
        },
        "Orphan inherits from kiln.testing.(anonymous namespace).NeverRegistered, which is not "
        "registered yet");
}

TEST(KilnAssert, InheritingFromARegisteredBaseTakesItsFields) {
    // Base is added here and again in the test about type names, so each of them can run alone or
    // in either order. The capture starts afterwards and judges only the registration of Derived.
    TypeRegistry::global().add<Base>("Base");
    LogCapture capture;
    const TypeInfo& derived = TypeRegistry::global().add<Derived>("Derived");
    EXPECT_NE(derived.findField("speed"), nullptr);
    EXPECT_TRUE(capture.lines().empty());
}

// Needed only to claim a name that a different type already holds.
struct Twin : Component {};

TEST(KilnAssert, ATypeNameAnotherTypeHoldsIsAProgrammerErrorAndKeepsNamingTheFirst) {
    TypeRegistry::global().add<Base>("Base");
    expectAssertion([] { TypeRegistry::global().add<Twin>("Base"); },
                    "the type name 'Base' is another type's already; "
                    "kiln.testing.(anonymous namespace).Twin needs a name of its own");
    // An ASSERT, because the next line dereferences the result. That line then proves the refused
    // registration did not replace Base under its name.
    ASSERT_NE(TypeRegistry::global().find("Base"), nullptr);
    EXPECT_EQ(TypeRegistry::global().find("Base")->type, std::type_index(typeid(Base)));
}

// The event is static, so both members of the class below can name it in their initialisers and
// the test can raise it without an instance.
struct Pinged {
    static inline Event<> ping;
};

// Two Subscriptions members: the second is a wiring mistake of the class.
class TwiceSubscribed : public Component {
public:
    int pings = 0;
    void OnPing() { ++pings; }

private:
    // Members are initialised in the order declared, so first_ is in place when second_ is
    // constructed, and it is the first that links.
    Subscriptions first_{this, {{Pinged::ping, &TwiceSubscribed::OnPing}}};
    Subscriptions second_{this, {{Pinged::ping, &TwiceSubscribed::OnPing}}};
};

TEST(KilnAssert, ASecondSubscriptionsMemberIsAProgrammerError) {
    expectAssertion(
        [] {
            Engine engine;
            auto& listener = engine.createObject("Listener").addComponent<TwiceSubscribed>();
            Pinged::ping.raise();
            // Both members name the same handler, so a second link would make this 2.
            EXPECT_EQ(listener.pings, 1) << "only the first member links";
        },
        "a component holds one Subscriptions member");
}

// Runs `call` once, inside the Update of the next frame of its engine.
class DuringFrame : public Component {
public:
    std::function<void(Engine&)> call;
    void Update() override {
        if (!call) return;
        // The call is taken out and the member emptied before it runs, so a nested Update would
        // find nothing and later frames do not repeat it. The explicit reset matters because a
        // moved-from std::function has an unspecified value.
        auto once = std::move(call);
        call = {};
        once(engine());
    }
};

TEST(KilnAssert, AFrameInsideAFrameIsAProgrammerErrorAndDoesNotRun) {
    expectAssertion(
        [] {
            Engine engine;
            std::uint64_t framesSeenInside = 0;
            engine.createObject("Caller").addComponent<DuringFrame>().call = [&](Engine& own) {
                own.frame(0.1f);
                framesSeenInside = own.time().frameCount;
            };
            engine.frame();
            // The count is read during the first frame, where it is already 1; a nested frame that
            // ran would have made it 2.
            EXPECT_EQ(framesSeenInside, 1u) << "the frame inside did not run";
            engine.frame();
            EXPECT_EQ(engine.time().frameCount, 2u) << "the engine goes on";
        },
        "Engine::frame was called from inside a frame of the same engine");
}

TEST(KilnAssert, LoadingASceneAtOnceInsideAFrameIsAProgrammerErrorThatNamesTheWayToDoIt) {
    expectAssertion(
        [] {
            Engine engine;
            // Starts as true, so false at the end shows that loadScene was reached and refused.
            bool loaded = true;
            engine.createObject("Caller").addComponent<DuringFrame>().call = [&](Engine& own) {
                loaded = own.loadScene("level");
            };
            engine.frame();
            EXPECT_FALSE(loaded);
        },
        "loadScene('level') was called inside a frame, where it would build the scene under the "
        "running callbacks: use loadSceneAsync");
}

TEST(KilnAssert, EngineCallsFromAnotherThreadAreProgrammerErrors) {
    // The text is the beginning of the expected message, the function is the misuse itself. Every
    // function takes both arguments, needed or not, so that one loop can run them all.
    struct Case {
        const char* call;
        std::function<void(Engine&, SceneObject&)> make;
    };
    const Case cases[] = {
        {"Engine::frame", [](Engine& engine, SceneObject&) { engine.frame(); }},
        {"Making an object", [](Engine& engine, SceneObject&) { engine.createObject("Other"); }},
        {"Engine::Destroy", [](Engine& engine, SceneObject& object) { engine.Destroy(object); }},
        {"Engine::DestroyImmediate",
         [](Engine& engine, SceneObject& object) { engine.DestroyImmediate(object); }},
        {"Engine::loadScene", [](Engine& engine, SceneObject&) { engine.loadScene("level"); }},
        {"Engine::loadSceneAsync",
         [](Engine& engine, SceneObject&) { engine.loadSceneAsync("level"); }},
    };
    for (const Case& c : cases) {
        // All cases fail on the same lines, so the trace tells which call was at fault.
        SCOPED_TRACE(c.call);
        expectAssertion(
            [&] {
                // Each case gets its own engine, made by the thread that runs the lambda and
                // misused from a second one. The join comes before the engine and object go out of
                // scope, so the references stay valid for the thread.
                Engine engine;
                SceneObject& object = engine.createObject("Object");
                std::thread([&] { c.make(engine, object); }).join();
            },
            std::string(c.call) + " from another thread than the one that made the engine");
    }
}

}  // namespace
}  // namespace kiln::testing
