// UI_spritesheet_anim_script: plays the "tick-icon_spritesheet" resource frame by frame on the
// image of its own object. It stays switched off until the sheet is loaded, before its first
// frame; it then steps at most one sprite per frame, _FrameRate sprites per second at _Speed 1
// (fewer when the frame rate does not divide evenly: leftover time is dropped). The sheet's
// first sprite is the image's rest look and is never stepped to.
#pragma once

#include <memory>
#include <vector>

#include "kiln/core/component.h"
#include "kiln/core/ref.h"
#include "kiln/core/registration.h"
#include "kiln/render/sprite.h"
#include "kiln/ui/image.h"

class UI_spritesheet_anim_script : public kiln::Component {
public:
    // The sprite sheet every such animation plays, by resource name.
    static constexpr const char* kSpriteSheetResource = "tick-icon_spritesheet";

    static void describe(kiln::TypeBuilder<UI_spritesheet_anim_script>& type);

    float _Speed = 1.0f;
    int _FrameRate = 24;
    // Start again after the last sprite, or stop and switch off there.
    bool _Loop = false;

    // Switches the animation on. After a run without _Loop has ended it only switches on until
    // the next frame: the run is not rewound.
    void Play();

    int currentFrame() const { return mCurrentFrame; }
    std::size_t spriteCount() const { return mSprites.size(); }

    void Start() override;
    void Update() override;

private:
    void LoadSpriteSheet();

    kiln::Ref<kiln::ui::Image> mImage;
    std::vector<std::shared_ptr<const kiln::Sprite>> mSprites;
    float mTimePerFrame = 0.0f;
    float mElapsedTime = 0.0f;
    int mCurrentFrame = 0;
};
