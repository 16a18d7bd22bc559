// UiSystem: the engine service behind the canvases. Every frame at step 7, after the updates and
// before anything is drawn, it lays out each enabled canvas's tree and routes the pointers to
// buttons (so a click's effects show in the frame it happened); given a renderer, it lays out
// again and draws the canvases after the world: world-space canvases with the world
// camera's view and depth, then the screen overlays on top.
//
// Pointers: kMousePointer (-1) is the mouse; a touch is named by its finger id. Id 0 also names
// the primary pointer (the first touch, or the mouse while no finger is down) when no finger
// has id 0, so "the first touch" reads the same on phones and desktops.
//
// One UiSystem per engine, made by the first canvas that is enabled (or by `of`). Systems draw
// in the order they were added: the RenderSystem must come first (add it before any canvas is
// enabled, as Application::attach does before the scenes load) so that the UI draws last.
#pragma once

#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>
#include <map>
#include <optional>
#include <vector>

#include "kiln/core/engine_system.h"
#include "kiln/core/ref.h"
#include "kiln/ui/graphic.h"

namespace kiln {
class Engine;
class Renderer;
class SceneObject;
class SpriteBatch;
}  // namespace kiln

namespace kiln::ui {

class Button;
class Canvas;

class UiSystem : public EngineSystem {
public:
    static constexpr int kMousePointer = -1;
    static constexpr int kPrimaryPointer = 0;

    ~UiSystem() override;
    UiSystem(const UiSystem&) = delete;
    UiSystem& operator=(const UiSystem&) = delete;

    // The UI system of `engine`, added to it on first use; the engine owns it.
    static UiSystem& of(Engine& engine);

    // The renderer the canvases draw through at step 7 (not owned). Without one set, the
    // engine's RenderSystem's renderer; without either, nothing is drawn. Its frame must have
    // begun when the engine renders.
    void setRenderer(Renderer* renderer) { renderer_ = renderer; }
    Renderer* renderer() const;
    // View-projection of the camera world-space canvases are seen through, for drawing and for
    // pointers. Without one set, the main camera's; without either they are neither drawn nor
    // hit.
    void setWorldCamera(const glm::mat4& viewProjection) { worldCamera_ = viewProjection; }
    void clearWorldCamera() { worldCamera_.reset(); }
    std::optional<glm::mat4> worldCamera() const;

    // The screen the UI lays out for, in pixels: the input's screen size, else the renderer's.
    glm::vec2 screenSize() const;
    // Lays out every enabled canvas now. Routing, the queries below and drawing do it as well.
    void layout();

    // The graphics that catch the pointer at `screenPoint` (pixels, origin bottom-left),
    // topmost first.
    std::vector<Graphic*> raycast(glm::vec2 screenPoint);
    // Whether pointer `pointerId` is over a graphic that catches the pointer; false for a
    // finger that is not down.
    bool isPointerOverUi(int pointerId);
    // The button a click at `screenPoint` would go to (interactable or not), or nullptr.
    Button* buttonAt(glm::vec2 screenPoint);
    // raycast and buttonAt on the screen as the last frame laid it out, without laying it out
    // again: for onlookers that look at what is shown and must not change the frame they look
    // in (the game reads the layout that this frame's Update left, not one made before it).
    std::vector<Graphic*> graphicsShownAt(glm::vec2 screenPoint) const;
    Button* buttonShownAt(glm::vec2 screenPoint) const;
    // Forgets the button pointer `pointerId` went down on, so that its release clicks nothing:
    // a press that turned into a drag of a scrolling list is not a click.
    void cancelPress(int pointerId);

    // The quads of the screen-overlay canvases in drawing order, as they would be drawn now.
    void buildOverlayBatch(SpriteBatch& batch);

    // Lays out and routes this frame's pointer presses and releases.
    void beforeRender() override;
    void renderOverlay() override;

private:
    friend class Canvas;

    explicit UiSystem(Engine& engine);

    // What the canvas groups above an object (and on it) add up to.
    struct GroupState {
        float alpha = 1.0f;
        bool interactable = true;
        bool blocksRaycasts = true;
    };
    struct Element {
        Ref<Graphic> graphic;
        GraphicPlacement placement;
        glm::vec4 canvasRect;  // where it catches the pointer, in its root canvas's units
        bool catchesPointer;
        std::optional<glm::vec4> clip;  // the masks' cut, in its root canvas's units
    };
    struct RootFrame {
        Ref<Canvas> canvas;
        bool worldSpace;
        glm::vec2 toTargetOffset;  // canvas units to the drawing's units (screen pixels)
        float toTargetScale;
        glm::mat4 canvasToWorld;  // world-space canvases
        std::vector<Element> elements;
    };
    struct Hit {
        Graphic* graphic;
        const RootFrame* frame;
    };
    // Affine map of a node's units to its root canvas's units (rotation is not drawn).
    struct Placement {
        glm::vec2 offset;
        glm::vec2 scale;
    };

    void addCanvas(Canvas& canvas);
    void removeCanvas(Canvas& canvas);

    static GroupState groupsOn(const SceneObject& object, GroupState above);
    void layoutCanvas(Canvas& canvas, RootFrame& frame, glm::vec2 screen);
    void layoutObject(SceneObject& object, glm::vec4 parentRect, Placement parent,
                      const GroupState& groups, std::optional<glm::vec4> clip, RootFrame& frame);
    void addGraphics(SceneObject& object, glm::vec4 localRect, Placement placement,
                     const GroupState& groups, const std::optional<glm::vec4>& clip,
                     RootFrame& frame);
    // The point in a root canvas's units under a screen point, if any.
    std::optional<glm::vec2> toCanvas(const RootFrame& frame, glm::vec2 screenPoint) const;
    std::optional<glm::vec2> pointerPosition(int pointerId) const;
    // On the last layout: the graphics catching the pointer at `screenPoint`, topmost first,
    // and the button a click there goes to.
    std::vector<Hit> hitsAt(glm::vec2 screenPoint) const;
    Button* topButton(glm::vec2 screenPoint) const;

    static void drawFrame(const RootFrame& frame, SpriteBatch& batch);
    void appendOverlays(SpriteBatch& batch) const;

    void routePointers();
    void press(int pointerId, glm::vec2 position);
    void release(int pointerId, glm::vec2 position, bool click);

    Engine& engine_;
    Renderer* renderer_ = nullptr;
    std::optional<glm::mat4> worldCamera_;
    bool reportedNoWorldCamera_ = false;
    std::vector<Ref<Canvas>> canvases_;   // enabled canvases, in the order they were enabled
    std::vector<RootFrame> frame_;        // the last layout, in drawing order
    std::map<int, Ref<Button>> pressed_;  // the button each pointer went down on
};

}  // namespace kiln::ui
