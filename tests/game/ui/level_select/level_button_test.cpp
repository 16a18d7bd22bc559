/*
 * Checks a LevelButton wired by hand to a face, a number and two images: clicks go through the
 * engine's input, and the index each one reports is collected in a list shared by the tests.
 */
#include "game/ui/level_select/level_button.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "ui/widgets/ui_test_fixture.h"

namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// At file scope because onClick is given a plain function, which has no test object to write to;
// it outlives each test, so SetUp empties it.
std::vector<int> pressed;
void notePress(int p_index) {
    pressed.push_back(p_index);
}

class LevelButtonTest : public orbel_test::UiFixture {
protected:
    void SetUp() override {
        pressed.clear();
        kiln::SceneObject& canvas = overlay();
        kiln::SceneObject& root = uiObject(canvas.node(), "Level", {240, 240});
        // The root stays inactive until the four references are set, so the button does not become
        // active half wired.
        root.setActive(false);
        face = &button(root.node(), "Face", {240, 240});
        label = &text(face->node(), "Number");
        picture = &image(face->node(), "Picture");
        mask = &image(face->node(), "Mask");
        level = &root.addComponent<LevelButton>();
        level->myButton = face;
        level->txtLevel = label;
        level->img = picture;
        level->imgMask = mask;
        root.setActive(true);
        level->onClick.add(&notePress);
        engine->frame();
    }

    void press() { clickAt({540, 960}); }

    kiln::ui::Button* face = nullptr;
    kiln::ui::Text* label = nullptr;
    kiln::ui::Image* picture = nullptr;
    kiln::ui::Image* mask = nullptr;
    LevelButton* level = nullptr;
};

TEST_F(LevelButtonTest, ShowsTheLevelCountedFromOneAndReportsItCountedFromZero) {
    level->SetIndex(2);
    EXPECT_EQ(label->text(), "3");
    EXPECT_EQ(level->index(), 2);
    press();
    EXPECT_THAT(pressed, ElementsAre(2));
}

TEST_F(LevelButtonTest, ListensToItsButtonOnlyWhileEnabled) {
    level->SetIndex(4);
    // Switching off and on again enables the button a second time; a listener left from the first
    // time would record 4 twice.
    level->setEnabled(false);
    press();
    EXPECT_THAT(pressed, IsEmpty());
    level->setEnabled(true);
    press();
    EXPECT_THAT(pressed, ElementsAre(4)) << "once, not once per enable";
}

TEST_F(LevelButtonTest, ANotInteractableButtonReportsNothing) {
    face->setInteractable(false);
    press();
    EXPECT_THAT(pressed, IsEmpty());
}

TEST_F(LevelButtonTest, SetImageTextureShowsThePictureOnTheImageAndItsMask) {
    // A blank sprite is enough, since the checks compare the shared pointers and not pixels.
    auto sprite = std::make_shared<kiln::Sprite>();
    level->SetImageTexture(sprite);
    EXPECT_EQ(picture->sprite(), sprite);
    EXPECT_EQ(mask->sprite(), sprite);
}

}  // namespace
