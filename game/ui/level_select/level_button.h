// LevelButton: one numbered level in the level-select list. It shows its level counted from 1
// and reports presses with the level's index counted from 0.
#pragma once

#include <memory>

#include "kiln/core/component.h"
#include "kiln/core/event.h"
#include "kiln/core/ref.h"
#include "kiln/core/registration.h"
#include "kiln/core/subscriptions.h"
#include "kiln/render/sprite.h"
#include "kiln/ui/button.h"
#include "kiln/ui/image.h"
#include "kiln/ui/text.h"

class LevelButton : public kiln::Component {
public:
    LevelButton();

    static void describe(kiln::TypeBuilder<LevelButton>& type);

    // Raised on every press with the level index, counted from 0.
    kiln::Event<int> onClick;

    kiln::Ref<kiln::ui::Button> myButton;
    kiln::Ref<kiln::ui::Text> txtLevel;
    // The level's picture, and the mask image that shows the same picture.
    kiln::Ref<kiln::ui::Image> img;
    kiln::Ref<kiln::ui::Image> imgMask;

    // Stores the index and shows `p_newIndex` + 1.
    void SetIndex(int p_newIndex);
    // The same picture on both images.
    void SetImageTexture(std::shared_ptr<const kiln::Sprite> p_sprite);
    // Raises onClick with the index; myButton's clicks come here while this is enabled.
    void OnClick();

    int index() const { return m_index; }

private:
    int m_index = 0;
    kiln::Subscriptions m_subscriptions;
};
