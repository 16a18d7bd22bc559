/*
 * Start finds the image and loads the sheet, and Update then gathers scaled frame time until one
 * sprite's share has passed and moves the counter on. The enabled flag doubles as the playing
 * state: loading sets it, the end of a run without _Loop clears it, and Play sets it again.
 */
#include "game/ui/widgets/ui_spritesheet_anim_script.h"

#include "kiln/base/log.h"
#include "kiln/core/engine.h"
#include "kiln/core/type_registry.h"
#include "kiln/render/render_assets.h"
#include "kiln/render/sprite_sheet.h"

void UI_spritesheet_anim_script::describe(kiln::TypeBuilder<UI_spritesheet_anim_script>& type) {
    type.field("_Speed", &UI_spritesheet_anim_script::_Speed)
        .field("_FrameRate", &UI_spritesheet_anim_script::_FrameRate)
        .field("_Loop", &UI_spritesheet_anim_script::_Loop)
        .method("Play", &UI_spritesheet_anim_script::Play);
}

void UI_spritesheet_anim_script::Start() {
    mImage = kiln::Ref<kiln::ui::Image>(gameObject().getComponent<kiln::ui::Image>());
    // Switched off before loading, because LoadSpriteSheet returns early without sprites and then
    // leaves the component off.
    setEnabled(false);
    LoadSpriteSheet();
}

void UI_spritesheet_anim_script::LoadSpriteSheet() {
    const std::shared_ptr<kiln::SpriteSheet> sheet =
        kiln::RenderAssets::of(engine()).spriteSheet(kSpriteSheetResource);
    mSprites.clear();
    if (sheet) {
        // Each sprite keeps the sheet, and so its texture, alive.
        for (const kiln::Sprite& sprite : sheet->sprites()) mSprites.emplace_back(sheet, &sprite);
    }
    if (mSprites.empty()) {
        kiln::log::error("Failed");
        return;
    }
    mTimePerFrame = 1.0f / static_cast<float>(_FrameRate);
    setEnabled(true);
}

void UI_spritesheet_anim_script::Play() {
    setEnabled(true);
}

void UI_spritesheet_anim_script::Update() {
    mElapsedTime += engine().time().deltaTime * _Speed;
    if (mElapsedTime < mTimePerFrame) return;
    // At 60 frames per second and a _FrameRate of 24, a step needs 0.0417 s, reached on the third
    // frame at 0.05 s, so 20 sprites show per second.
    mElapsedTime = 0.0f;
    ++mCurrentFrame;
    const int count = static_cast<int>(mSprites.size());
    if (mCurrentFrame >= 0 && mCurrentFrame < count) {
        mImage->setSprite(mSprites[static_cast<std::size_t>(mCurrentFrame)]);
    }
    // With four sprites, steps 1 to 3 set a sprite; step 4 only resets the counter or stops, so
    // the last sprite stays up for that step.
    if (mCurrentFrame >= count) {
        if (_Loop) {
            mCurrentFrame = 0;
        } else {
            setEnabled(false);
        }
    }
}
