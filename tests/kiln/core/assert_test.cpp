#include "kiln/base/assert.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <string_view>

#include "kiln/base/log.h"
#include "kiln/core/engine.h"
#include "kiln/core/subscriptions.h"
#include "kiln/core/type_registry.h"

namespace kiln::testing {
namespace {

// `text` as a pattern that matches only itself. Only the death tests of debug builds use it.
[[maybe_unused]] std::string literally(const std::string& text) {
    std::string pattern;
    for (char c : text) {
        if (std::string_view("\\^$.|?*+()[]{}").find(c) != std::string_view::npos) pattern += '\\';
        pattern += c;
    }
    return pattern;
}

// A programmer error stops a debug or sanitizer build with the message; a release build logs
// exactly one error line carrying it and goes on.
void expectAssertion(const std::function<void()>& misuse, const std::string& message) {
    if constexpr (kAssertsAreFatal) {
        EXPECT_DEATH(misuse(), literally(message));
    } else {
        LogCapture capture;
        misuse();
        EXPECT_EQ(capture.countLevel(LogLevel::Error), 1u)
            << ::testing::PrintToString(capture.texts());
        EXPECT_EQ(capture.countContaining(message), 1u)
            << ::testing::PrintToString(capture.texts());
    }
}

TEST(KilnAssert, AHoldingConditionSaysNothingAndDoesNotBuildItsMessage) {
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
            const TypeInfo& orphan = TypeRegistry::global().add<Orphan>("Orphan");
            EXPECT_EQ(orphan.findField("speed"), nullptr);
        },
        "Orphan inherits from kiln.testing.(anonymous namespace).NeverRegistered, which is not "
        "registered yet");
}

TEST(KilnAssert, InheritingFromARegisteredBaseTakesItsFields) {
    TypeRegistry::global().add<Base>("Base");
    LogCapture capture;
    const TypeInfo& derived = TypeRegistry::global().add<Derived>("Derived");
    EXPECT_NE(derived.findField("speed"), nullptr);
    EXPECT_TRUE(capture.lines().empty());
}

struct Pinged {
    static inline Event<> ping;
};

// Two Subscriptions members: the second is a wiring mistake of the class.
class TwiceSubscribed : public Component {
public:
    int pings = 0;
    void OnPing() { ++pings; }

private:
    Subscriptions first_{this, {{Pinged::ping, &TwiceSubscribed::OnPing}}};
    Subscriptions second_{this, {{Pinged::ping, &TwiceSubscribed::OnPing}}};
};

TEST(KilnAssert, ASecondSubscriptionsMemberIsAProgrammerError) {
    expectAssertion(
        [] {
            Engine engine;
            auto& listener = engine.createObject("Listener").addComponent<TwiceSubscribed>();
            Pinged::ping.raise();
            EXPECT_EQ(listener.pings, 1) << "only the first member links";
        },
        "a component holds one Subscriptions member");
}

}  // namespace
}  // namespace kiln::testing
