/*
 * Each fade activates the image's object, starts an alpha tween and leaves the rest to the tween's
 * completion callback. A fade that ends clear deactivates the object there before running the
 * caller's callback. One that ends solid leaves the object active.
 */
#include "game/core/screen_fader.h"

#include "kiln/core/type_registry.h"
#include "kiln/tween/tween.h"

namespace {
constexpr glm::vec4 kOpaqueBlack{0.0f, 0.0f, 0.0f, 1.0f};

// Invoking an empty std::function throws, so this test is what lets callers leave a callback out.
void call(const ScreenFader::Callback& p_callback) {
    if (p_callback) p_callback();
}
}  // namespace

void ScreenFader::describe(kiln::TypeBuilder<ScreenFader>& type) {
    type.field("m_blackScreenImg", &ScreenFader::m_blackScreenImg);
}

void ScreenFader::FadeToClear(float p_fadeTime, Callback p_onDone, Callback p_onStart) {
    node().setAsLastSibling();
    kiln::ui::Image& image = *m_blackScreenImg;
    image.gameObject().setActive(true);
    call(p_onStart);
    kiln::Ref<kiln::ui::Image> faded(image);
    kiln::tween::alpha(image, 0.0f, p_fadeTime)
        .setOnComplete([faded, onDone = std::move(p_onDone)] {
            faded->gameObject().setActive(false);
            call(onDone);
        });
}

void ScreenFader::FadeToSolid(float p_fadeTime, Callback p_onDone, Callback p_onStart) {
    kiln::ui::Image& image = *m_blackScreenImg;
    image.gameObject().setActive(true);
    call(p_onStart);
    kiln::tween::alpha(image, 1.0f, p_fadeTime).setOnComplete(std::move(p_onDone));
}

void ScreenFader::FadeToSolidThenClear(float p_fadeTime, Callback p_onMidProgress,
                                       Callback p_onDone) {
    kiln::ui::Image& image = *m_blackScreenImg;
    image.gameObject().setActive(true);
    const float half = p_fadeTime * 0.5f;
    kiln::Ref<kiln::ui::Image> faded(image);
    kiln::tween::alpha(image, 1.0f, half)
        .setOnComplete(
            [faded, half, onMid = std::move(p_onMidProgress), onDone = std::move(p_onDone)] {
                call(onMid);
                // Started from the first tween's completion, after the midpoint callback, so the
                // two halves never drive the alpha together; a fade time of 2 s gives 1 s each
                // way.
                kiln::tween::alpha(*faded, 0.0f, half).setOnComplete([faded, onDone] {
                    faded->gameObject().setActive(false);
                    call(onDone);
                });
            });
}

void ScreenFader::FadeToClearFromInstantSolid(float p_fadeTime, Callback p_onDone,
                                              Callback p_onStart) {
    // FadeToClear starts from the current alpha, so without this an image left at 0 would fade
    // from 0 to 0.
    SetToSolid();
    FadeToClear(p_fadeTime, std::move(p_onDone), std::move(p_onStart));
}

void ScreenFader::SetToSolid() {
    m_blackScreenImg->setColor(kOpaqueBlack);
}
