/*
 * Checks that ButtonSound behaves as an ordinary button and also announces its clicks through the
 * static event ButtonSound::onClicked. Each test loads a one-button menu scene with its own button
 * fields, then clicks by screen position or counts listeners. Designer-bound calls end up in a
 * global journal that SetUp clears.
 */
#include "game/ui/widgets/button_sound.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "kiln/core/type_registry.h"
#include "ui/widgets/ui_test_fixture.h"

namespace {

// Records the designer-bound calls a click makes.
std::vector<std::string> clickJournal;

// Stands in the scene as the target of the button's onClick list, which finds Clicked by the name
// registered in describe.
class ClickProbe : public kiln::Component {
public:
    static void describe(kiln::TypeBuilder<ClickProbe>& type) {
        type.method("Clicked", &ClickProbe::Clicked);
    }
    void Clicked() { clickJournal.push_back("clicked"); }
};

class ButtonSoundTest : public orbel_test::UiFixture {
protected:
    void SetUp() override {
        clickJournal.clear();
        kiln::TypeRegistry::global().add<ClickProbe>("ClickProbe");
    }

    void loadScene(const std::string& buttonFields) {
        // `buttonFields` is a whole JSON object, "{}" at the least. The screen matches the
        // reference resolution, so the canvas is not scaled and the centred button lies under
        // (1080 / 2, 1920 / 2) = (540, 960), the point the tests click.
        env.assets().write("scenes/menu.json", R"({"objects": [
            {"name": "Probe", "components": [{"type": "ClickProbe"}]},
            {"name": "Canvas", "components": [{"type": "RectNode"}, {"type": "Canvas"},
                {"type": "CanvasScaler", "fields": {"referenceResolution": [1080, 1920]}}],
             "children": [{"name": "Play", "components": [
                {"type": "RectNode", "fields": {"sizeDelta": [400, 200]}},
                {"type": "Image"},
                {"type": "ButtonSound", "fields": )" +
                                                   buttonFields + R"(}]}]}]})");
        engine->input().setScreenSize({1080, 1920});
        ASSERT_TRUE(engine->loadScene("menu"));
        play = engine->findObject("Play")->getComponent<ButtonSound>();
        ASSERT_NE(play, nullptr);
    }

    ButtonSound* play = nullptr;
};

TEST_F(ButtonSoundTest, ItIsAButtonWithTheButtonsFieldsAndClicks) {
    loadScene(R"({"onClick": [{"target": "Probe", "method": "Clicked"}]})");
    engine->frame();
    clickAt({540, 960});
    EXPECT_EQ(clickJournal, std::vector<std::string>{"clicked"});

    play->setInteractable(false);
    clickAt({540, 960});
    // Still the one entry from the first click; a second entry would mean that the disabled button
    // reacted.
    EXPECT_EQ(clickJournal, std::vector<std::string>{"clicked"}) << "not interactable";
}

TEST_F(ButtonSoundTest, ItsFieldsLoadAsTheButtonsDo) {
    loadScene(R"({"interactable": false, "normalColor": "#ff0000"})");
    EXPECT_FALSE(play->interactable());
    // The colour text has no alpha part, which loads as fully opaque.
    EXPECT_EQ(play->normalColor(), glm::vec4(1, 0, 0, 1));
}

TEST_F(ButtonSoundTest, ItListensToItsOwnClicksOnlyWhileEnabled) {
    loadScene("{}");
    // The scene binds no calls here, so the one listener is the button's own.
    EXPECT_EQ(play->onClick.size(), 1u);
    play->setEnabled(false);
    EXPECT_EQ(play->onClick.size(), 0u);
    play->setEnabled(true);
    EXPECT_EQ(play->onClick.size(), 1u) << "enabling again adds it once, not twice";
    // Deactivating the object must remove the listener too, although the component itself stays
    // enabled.
    play->gameObject().setActive(false);
    EXPECT_EQ(play->onClick.size(), 0u);
}

// Every click goes out to the game, where the sound director plays the click sound.
TEST_F(ButtonSoundTest, EachClickIsAnnouncedOnceForTheClickSound) {
    struct Counter {
        int clicks = 0;
        void OnClicked() { ++clicks; }
    } counter;
    // The event is static, so the counter can be added before any button exists.
    ButtonSound::onClicked.add(&counter, &Counter::OnClicked);
    loadScene("{}");
    engine->frame();
    clickAt({540, 960});
    clickAt({540, 960});
    play->setEnabled(false);
    clickAt({540, 960});
    // The counter is a local while the event outlives the test, so leaving it attached would let a
    // later click call into a dead object.
    ButtonSound::onClicked.remove(&counter, &Counter::OnClicked);
    // Three clicks were made, and the last one came while the button was disabled.
    EXPECT_EQ(counter.clicks, 2);
}

}  // namespace
