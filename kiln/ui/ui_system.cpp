/*
 * Turns the trees of enabled canvases into a flat list of graphics in drawing order, then answers
 * pointer queries and fills sprite batches from that list. layout() rebuilds `frame_` from
 * nothing: one RootFrame per root canvas, whose elements are gathered by walking the tree with the
 * placement, group state and mask clip handed down from parent to child. Hit tests read the list
 * backwards to get the topmost graphic first, while drawing reads it forwards. Pointers into
 * `frame_` last only until the next layout(), and the const queries rely on one having run.
 * Presses are remembered by pointer id in `pressed_`, so that a later release can be matched with
 * the button it began on.
 */
#include "kiln/ui/ui_system.h"

#include <algorithm>
#include <glm/glm.hpp>
#include <memory>

#include "kiln/base/log.h"
#include "kiln/core/engine.h"
#include "kiln/core/scene_object.h"
#include "kiln/render/camera.h"
#include "kiln/render/render_camera.h"
#include "kiln/render/render_system.h"
#include "kiln/render/renderer.h"
#include "kiln/render/sprite_batch.h"
#include "kiln/ui/button.h"
#include "kiln/ui/canvas.h"
#include "kiln/ui/canvas_group.h"
#include "kiln/ui/canvas_scaler.h"
#include "kiln/ui/rect_mask.h"
#include "kiln/ui/rect_node.h"

namespace kiln::ui {
namespace {

// The axis-aligned box of `local` mapped by offset + scale × point.
glm::vec4 placeRect(glm::vec4 local, glm::vec2 offset, glm::vec2 scale) {
    // Both corners are mapped and then sorted, because a negative scale swaps them. With local (0,
    // 0, 10, 5), offset (100, 0) and scale (-2, 1) the corners are (100, 0) and (80, 5), which
    // gives (80, 0, 20, 5) and not a negative width.
    const glm::vec2 a = offset + scale * glm::vec2(local);
    const glm::vec2 b = offset + scale * (glm::vec2(local) + glm::vec2(local.z, local.w));
    const glm::vec2 low = glm::min(a, b);
    return {low, glm::max(a, b) - low};
}

// The overlap of two rectangles (x, y, width, height); empty ones have zero size.
glm::vec4 intersect(glm::vec4 a, glm::vec4 b) {
    const glm::vec2 low = glm::max(glm::vec2(a), glm::vec2(b));
    const glm::vec2 high =
        glm::min(glm::vec2(a) + glm::vec2(a.z, a.w), glm::vec2(b) + glm::vec2(b.z, b.w));
    // Rectangles that miss each other would give a negative size, so each axis is held at zero.
    // One axis can be zero alone: (0, 0, 10, 10) with (20, 0, 5, 5) gives (20, 0, 0, 5), so a test
    // for emptiness must look at both width and height.
    return {low, glm::max(high - low, glm::vec2(0.0f))};
}

bool hasEnabledMask(const SceneObject& object) {
    for (const RectMask* mask : object.getComponents<RectMask>()) {
        if (mask->enabled()) return true;
    }
    return false;
}

// Cuts the quads of `batch` from `first` on to `clip` (x, y, width, height), trimming their
// texture coordinates by as much; quads wholly outside are dropped.
void clipQuads(SpriteBatch& batch, std::size_t first, glm::vec4 clip) {
    // Surviving quads are copied out first, since truncating the batch removes the very quads
    // being read. They are added back in the same order, which keeps what draws over what.
    std::vector<SpriteBatch::Quad> kept;
    const auto& quads = batch.quads();
    for (std::size_t i = first; i < quads.size(); ++i) {
        SpriteBatch::Quad quad = quads[i];
        const glm::vec4 cut = intersect(quad.rect, clip);
        // Quads of no width or height are skipped here too, because the trimming below divides by
        // the quad's size.
        if (cut.z <= 0.0f || cut.w <= 0.0f || quad.rect.z <= 0.0f || quad.rect.w <= 0.0f) continue;
        const glm::vec2 uvLow{quad.uvRect.x, quad.uvRect.y};
        const glm::vec2 uvSpan = glm::vec2(quad.uvRect.z, quad.uvRect.w) - uvLow;
        // `from` and `to` are the cut's corners as shares of the quad. A quad (0, 0, 100, 50) cut
        // to (25, 0, 50, 50) has from (0.25, 0) and to (0.75, 1), so texture coordinates that ran
        // from 0 to 1 across it now run from 0.25 to 0.75.
        const glm::vec2 from =
            (glm::vec2(cut) - glm::vec2(quad.rect)) / glm::vec2(quad.rect.z, quad.rect.w);
        const glm::vec2 to = from + glm::vec2(cut.z, cut.w) / glm::vec2(quad.rect.z, quad.rect.w);
        quad.rect = cut;
        quad.uvRect = {uvLow + from * uvSpan, uvLow + to * uvSpan};
        kept.push_back(quad);
    }
    batch.truncate(first);
    for (const SpriteBatch::Quad& quad : kept)
        batch.add(quad.texture, quad.rect, quad.uvRect, quad.color);
}

// Whether `canvas` lies in the tree of another enabled canvas (and so is not a root).
bool insideAnotherCanvas(const Canvas& canvas) {
    // The search begins at the parent, so a canvas never counts as being inside itself. A disabled
    // or inactive outer canvas is passed over, which leaves the inner one a root in its own right.
    for (const SceneNode* at = canvas.node().parent(); at; at = at->parent()) {
        for (const Canvas* outer : at->object().getComponents<Canvas>()) {
            if (outer->isActiveAndEnabled()) return true;
        }
    }
    return false;
}

}  // namespace

// The state below the enabled groups on `object`, for the state above it.
UiSystem::GroupState UiSystem::groupsOn(const SceneObject& object, GroupState state) {
    // Alphas multiply and flags are and-ed, so a group can only tighten the flags it receives:
    // alpha 0.5 under alpha 0.5 gives 0.25. A group that ignores its parents starts again from the
    // defaults, which also discards what earlier groups on this same object added.
    for (const CanvasGroup* group : object.getComponents<CanvasGroup>()) {
        if (!group->enabled()) continue;
        if (group->ignoreParentGroups()) state = GroupState{};
        state = {state.alpha * group->alpha(), state.interactable && group->interactable(),
                 state.blocksRaycasts && group->blocksRaycasts()};
    }
    return state;
}

UiSystem::UiSystem(Engine& engine) : engine_(engine) {}

UiSystem::~UiSystem() = default;

UiSystem& UiSystem::of(Engine& engine) {
    if (UiSystem* existing = engine.system<UiSystem>()) return *existing;
    // The constructor is private, so std::make_unique could not call it; the object is made here
    // and handed to the engine at once.
    return engine.addSystem(std::unique_ptr<UiSystem>(new UiSystem(engine)));
}

void UiSystem::addCanvas(Canvas& canvas) {
    // Entries stay in the order they were added, which layout() uses to settle equal sorting
    // orders.
    canvases_.emplace_back(&canvas);
}

void UiSystem::removeCanvas(Canvas& canvas) {
    std::erase_if(canvases_, [&](const Ref<Canvas>& entry) { return entry.get() == &canvas; });
}

Renderer* UiSystem::renderer() const {
    // A renderer set by hand wins over the engine's. The answer is looked up on every call and not
    // stored, so a change of either takes effect at the next use.
    if (renderer_) return renderer_;
    const RenderSystem* world = engine_.system<RenderSystem>();
    return world ? world->renderer() : nullptr;
}

std::optional<glm::mat4> UiSystem::worldCamera() const {
    if (worldCamera_) return worldCamera_;
    const Camera* camera = Camera::main(engine_);
    const glm::vec2 screen = screenSize();
    // The aspect ratio below divides by the screen height, so no matrix is made for an empty
    // screen. A matrix set by hand was returned earlier and needs no screen size here.
    if (!camera || screen.x <= 0.0f || screen.y <= 0.0f) return std::nullopt;
    const RenderCamera view = camera->renderCamera();
    return view.projection(screen.x / screen.y) * view.view();
}

glm::vec2 UiSystem::screenSize() const {
    const glm::ivec2 screen = engine_.input().screenSize();
    if (screen.x > 0 && screen.y > 0) return glm::vec2(screen);
    const Renderer* drawing = renderer();
    return drawing ? glm::vec2(drawing->framebufferSize()) : glm::vec2(0.0f);
}

// --- Layout -------------------------------------------------------------------------------------

void UiSystem::layout() {
    // Entries whose canvas is gone must be dropped first: the loop below uses each pointer without
    // a null check.
    std::erase_if(canvases_, [](const Ref<Canvas>& entry) { return !entry; });
    std::vector<Canvas*> roots;
    for (const Ref<Canvas>& entry : canvases_) {
        Canvas* canvas = entry.get();
        // A nested canvas is left out because the walk from its outer canvas already reaches it;
        // listing it as a root too would draw its graphics twice.
        if (canvas->isActiveAndEnabled() && !insideAnotherCanvas(*canvas)) roots.push_back(canvas);
    }
    // World-space canvases come first whatever their order, so overlays end up on top. Overlay 5,
    // world 9 and overlay 1 sort to world 9, overlay 1, overlay 5. The sort must be stable, or
    // canvases of equal order could swap places between layouts.
    std::stable_sort(roots.begin(), roots.end(), [](const Canvas* a, const Canvas* b) {
        const bool aWorld = a->renderMode() == CanvasMode::WorldSpace;
        const bool bWorld = b->renderMode() == CanvasMode::WorldSpace;
        if (aWorld != bWorld) return aWorld;
        return a->sortingOrder() < b->sortingOrder();
    });
    const glm::vec2 screen = screenSize();
    frame_.clear();
    for (Canvas* canvas : roots) {
        // This reference holds only until the next emplace_back, which may move the vector's
        // storage; layoutCanvas finishes with it before then.
        RootFrame& frame = frame_.emplace_back();
        layoutCanvas(*canvas, frame, screen);
    }
}

void UiSystem::layoutCanvas(Canvas& canvas, RootFrame& frame, glm::vec2 screen) {
    SceneObject& object = canvas.gameObject();
    RectNode* rect = object.getComponent<RectNode>();
    const glm::vec2 pivot = rect ? rect->pivot() : glm::vec2(0.5f);
    frame.canvas = Ref<Canvas>(&canvas);
    frame.worldSpace = canvas.renderMode() == CanvasMode::WorldSpace;
    glm::vec2 size;
    if (frame.worldSpace) {
        size = rect ? rect->sizeDelta() : glm::vec2(0.0f);
        canvas.scaleFactor_ = 1.0f;
        frame.toTargetOffset = glm::vec2(0.0f);
        frame.toTargetScale = 1.0f;
        frame.canvasToWorld = canvas.node().localToWorld();
    } else {
        const CanvasScaler* scaler = object.getComponent<CanvasScaler>();
        const float scale = scaler && scaler->enabled() ? scaler->scaleFactorFor(screen) : 1.0f;
        // The canvas's size is in its own units, so the scale is divided out: a 1920 × 1080 screen
        // at scale 2 gives a canvas of 960 × 540, which toTargetScale later brings back to full
        // pixels.
        size = screen / scale;
        canvas.scaleFactor_ = scale;
        frame.toTargetOffset = pivot * screen;
        frame.toTargetScale = scale;
        // Overlay UI lives in screen pixels: the canvas node sits at its pivot's pixel, scaled
        // by the scale factor, so that world positions under it are pixels too.
        SceneNode& node = canvas.node();
        node.setPosition({frame.toTargetOffset, 0.0f});
        node.setRotation(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
        glm::vec3 parentScale = node.parent() ? node.parent()->lossyScale() : glm::vec3(1.0f);
        // A parent flattened to zero on an axis cannot be undone by division, so that axis is
        // treated as 1 to keep infinities out of the node's scale.
        for (int axis = 0; axis < 3; ++axis) {
            if (parentScale[axis] == 0.0f) parentScale[axis] = 1.0f;
        }
        // Dividing by the parent's scale cancels it: with scale factor 2 under a parent scaled by
        // 4, the local scale is 0.5.
        node.setLocalScale(glm::vec3(scale, scale, 1.0f) / parentScale);
        // Read only after position, rotation and scale have been set, so that the matrix describes
        // this layout and not the previous one.
        frame.canvasToWorld = node.localToWorld();
    }
    canvas.size_ = size;
    // The canvas's origin is its pivot, so the rectangle starts at minus pivot × size. For 960 ×
    // 540 and a centred pivot that is (-480, -270, 960, 540); with offset (960, 540) and scale 2
    // it maps to the whole screen, (0, 0, 1920, 1080).
    const glm::vec4 local{-pivot * size, size};
    if (rect) {
        rect->resolveAsCanvas(size);
        rect->setPlacement(local, frame.worldSpace ? glm::vec4(0.0f)
                                                   : placeRect(local, frame.toTargetOffset,
                                                               glm::vec2(frame.toTargetScale)));
    }
    // The walk starts from the identity because placements are in the root canvas's units. The
    // canvas node's own transform is already in toTargetOffset and toTargetScale, or in
    // canvasToWorld, and would otherwise count twice.
    const Placement identity{glm::vec2(0.0f), glm::vec2(1.0f)};
    const GroupState groups = groupsOn(object, GroupState{});
    std::optional<glm::vec4> clip;
    if (hasEnabledMask(object)) clip = local;
    addGraphics(object, local, identity, groups, clip, frame);
    for (SceneNode* child : canvas.node().children()) {
        layoutObject(child->object(), local, identity, groups, clip, frame);
    }
}

void UiSystem::layoutObject(SceneObject& object, glm::vec4 parentRect, Placement parent,
                            const GroupState& parentGroups, std::optional<glm::vec4> clip,
                            RootFrame& frame) {
    // Returning here leaves out the whole subtree as well, since the children are reached only
    // through this call.
    if (!object.activeInHierarchy()) return;
    // An object without a RectNode shares its parent's rectangle.
    glm::vec4 local = parentRect;
    RectNode* rect = object.getComponent<RectNode>();
    if (rect) {
        rect->resolve(glm::vec2(parentRect), glm::vec2(parentRect.z, parentRect.w));
        local = rect->rect();
    }
    const SceneNode& node = object.node();
    // Joins the parent's map with this node's: parent offset (10, 0) and scale 2 with a node at
    // (5, 0) and scale 3 give offset (20, 0) and scale 6. Depth and rotation do not take part.
    const Placement placement{parent.offset + parent.scale * glm::vec2(node.localPosition()),
                              parent.scale * glm::vec2(node.localScale())};
    const glm::vec4 inCanvas = placeRect(local, placement.offset, placement.scale);
    if (rect) {
        rect->setPlacement(inCanvas, frame.worldSpace ? glm::vec4(0.0f)
                                                      : placeRect(inCanvas, frame.toTargetOffset,
                                                                  glm::vec2(frame.toTargetScale)));
    }
    // Nested masks narrow each other. `clip` is this call's own copy, so the cut reaches this
    // object's graphics and its descendants but not its siblings.
    if (hasEnabledMask(object)) clip = clip ? intersect(*clip, inCanvas) : inCanvas;
    const GroupState groups = groupsOn(object, parentGroups);
    // The object's own graphics are listed before its children's, so children draw over their
    // parent and are hit before it.
    addGraphics(object, local, placement, groups, clip, frame);
    for (SceneNode* child : node.children()) {
        layoutObject(child->object(), local, placement, groups, clip, frame);
    }
}

void UiSystem::addGraphics(SceneObject& object, glm::vec4 localRect, Placement placement,
                           const GroupState& groups, const std::optional<glm::vec4>& clip,
                           RootFrame& frame) {
    for (Button* button : object.getComponents<Button>()) {
        if (button->enabled()) button->refreshTint();
    }
    for (Graphic* graphic : object.getComponents<Graphic>()) {
        if (!graphic->enabled()) continue;
        Element element;
        element.graphic = Ref<Graphic>(graphic);
        element.placement.localRect = localRect;
        // The drawing placement is taken on to the target's units: canvas offset 100 with
        // toTargetOffset 960 and toTargetScale 2 becomes 1160. In world space that step changes
        // nothing, and canvasToWorld is applied when the batch is drawn.
        element.placement.offset = frame.toTargetOffset + frame.toTargetScale * placement.offset;
        element.placement.scale = frame.toTargetScale * placement.scale;
        element.placement.pixelsPerUnit = frame.worldSpace ? 0.0f : frame.toTargetScale;
        element.placement.colorScale = {1.0f, 1.0f, 1.0f, groups.alpha};
        // The hit rectangle and the clip stay in canvas units, because toCanvas brings the pointer
        // into those units. The group's alpha plays no part in whether the graphic catches the
        // pointer.
        element.canvasRect = placeRect(localRect, placement.offset, placement.scale);
        element.catchesPointer = graphic->raycastTarget() && groups.blocksRaycasts;
        element.clip = clip;
        frame.elements.push_back(element);
    }
}

// --- Pointers -----------------------------------------------------------------------------------

std::optional<glm::vec2> UiSystem::toCanvas(const RootFrame& frame, glm::vec2 screenPoint) const {
    if (!frame.worldSpace) {
        // Undoes the drawing map: pixel (1160, 540) with offset (960, 540) and scale 2 is canvas
        // point (100, 0).
        return (screenPoint - frame.toTargetOffset) / frame.toTargetScale;
    }
    const glm::vec2 screen = screenSize();
    const std::optional<glm::mat4> camera = worldCamera();
    if (!camera || screen.x <= 0.0f || screen.y <= 0.0f) return std::nullopt;
    // The pointer's ray, from the near plane to the far one, in the canvas's own space.
    const glm::vec2 ndc = screenPoint / screen * 2.0f - 1.0f;
    // One inverse undoes both the canvas's transform and the camera, so the canvas is simply the
    // plane z = 0 in the space the ray ends up in.
    const glm::mat4 clipToCanvas = glm::inverse(*camera * frame.canvasToWorld);
    glm::vec4 nearPoint = clipToCanvas * glm::vec4(ndc, -1.0f, 1.0f);
    glm::vec4 farPoint = clipToCanvas * glm::vec4(ndc, 1.0f, 1.0f);
    if (nearPoint.w == 0.0f || farPoint.w == 0.0f) return std::nullopt;
    const glm::vec3 from = glm::vec3(nearPoint) / nearPoint.w;
    const glm::vec3 to = glm::vec3(farPoint) / farPoint.w;
    // A ray that runs parallel to the canvas has no single crossing point, and the next division
    // would be by zero.
    if (from.z == to.z) return std::nullopt;
    // Solves for z = 0 along the ray: from.z = -3 and to.z = 9 give t = -3 / -12 = 0.25. A value
    // outside 0..1 means the canvas is not crossed between the near and far planes, where it would
    // not be seen either.
    const float t = from.z / (from.z - to.z);
    if (t < 0.0f || t > 1.0f) return std::nullopt;
    return glm::vec2(from + (to - from) * t);
}

std::vector<UiSystem::Hit> UiSystem::hitsAt(glm::vec2 screenPoint) const {
    std::vector<Hit> hits;
    // Frames and elements are both walked backwards, the reverse of drawing order, so the first
    // hit is the one painted last.
    for (auto frame = frame_.rbegin(); frame != frame_.rend(); ++frame) {
        const std::optional<glm::vec2> point = toCanvas(*frame, screenPoint);
        if (!point) continue;
        for (auto element = frame->elements.rbegin(); element != frame->elements.rend();
             ++element) {
            // A graphic can be destroyed after the layout that listed it, so its reference is
            // tested before use. Under masks the point must also be inside the clip: a part that
            // is cut away catches nothing.
            if (element->catchesPointer && element->graphic &&
                rectContains(element->canvasRect, *point) &&
                (!element->clip || rectContains(*element->clip, *point))) {
                // The hit points into `frame_` and must be used before the next layout.
                hits.push_back({element->graphic.get(), &*frame});
            }
        }
    }
    return hits;
}

std::vector<Graphic*> UiSystem::raycast(glm::vec2 screenPoint) {
    layout();
    return graphicsShownAt(screenPoint);
}

Button* UiSystem::buttonAt(glm::vec2 screenPoint) {
    layout();
    return topButton(screenPoint);
}

std::vector<Graphic*> UiSystem::graphicsShownAt(glm::vec2 screenPoint) const {
    std::vector<Graphic*> graphics;
    for (const Hit& hit : hitsAt(screenPoint)) graphics.push_back(hit.graphic);
    return graphics;
}

Button* UiSystem::buttonShownAt(glm::vec2 screenPoint) const {
    return topButton(screenPoint);
}

Button* UiSystem::topButton(glm::vec2 screenPoint) const {
    const std::vector<Hit> hits = hitsAt(screenPoint);
    // Only the first hit is looked at below. A graphic with no button above it therefore shields
    // the buttons behind it, and the answer is nullptr.
    if (hits.empty()) return nullptr;
    // The topmost graphic decides: the button on its object or on the nearest one above it,
    // up to its canvas.
    const Canvas* canvas = hits.front().frame->canvas.get();
    const SceneNode* canvasNode = canvas ? &canvas->node() : nullptr;
    for (const SceneNode* at = &hits.front().graphic->node(); at; at = at->parent()) {
        for (Button* button : at->object().getComponents<Button>()) {
            if (button->isActiveAndEnabled()) return button;
        }
        // The test comes after the canvas's own object has been searched, so a button on the
        // canvas itself still counts.
        if (at == canvasNode) break;
    }
    return nullptr;
}

std::optional<glm::vec2> UiSystem::pointerPosition(int pointerId) const {
    const Input& input = engine_.input();
    if (pointerId == kMousePointer) return input.mousePosition();
    // Real finger ids are tried before the primary-pointer fallback, so id 0 means the finger with
    // that id whenever one is down.
    for (const Touch& touch : input.touches()) {
        if (touch.fingerId == pointerId) return touch.position;
    }
    // The mouse position follows the first touch: it is the primary pointer.
    if (pointerId == kPrimaryPointer) return input.mousePosition();
    return std::nullopt;
}

void UiSystem::cancelPress(int pointerId) {
    auto found = pressed_.find(pointerId);
    if (found == pressed_.end()) return;
    // The button may have been destroyed while held. If it is alive it is let go without a click;
    // with the entry erased, the later release finds nothing to do.
    if (Button* held = found->second.get()) {
        held->pointerUp();
        held->refreshTint();
    }
    pressed_.erase(found);
}

bool UiSystem::isPointerOverUi(int pointerId) {
    const std::optional<glm::vec2> position = pointerPosition(pointerId);
    if (!position) return false;
    layout();
    return !hitsAt(*position).empty();
}

void UiSystem::beforeRender() {
    // Routing hit-tests against `frame_`, so the layout must come first, or presses would be
    // matched with where things stood earlier.
    layout();
    routePointers();
}

void UiSystem::routePointers() {
    const Input& input = engine_.input();
    // The primary touch also drives mouse button 0: with fingers down, only they count.
    if (!input.touches().empty()) {
        for (const Touch& touch : input.touches()) {
            switch (touch.phase) {
                case TouchPhase::Began:
                    press(touch.fingerId, touch.position);
                    break;
                case TouchPhase::Ended:
                    release(touch.fingerId, touch.position, true);
                    break;
                case TouchPhase::Canceled:
                    release(touch.fingerId, touch.position, false);
                    break;
                case TouchPhase::Moved:
                // Movement changes nothing here: the press stays with the button it began on, and
                // only the release checks where the finger ended up.
                case TouchPhase::Stationary:
                    break;
            }
        }
        return;
    }
    // Down is handled before up, so a click that begins and ends within one frame still finds its
    // press.
    if (input.getMouseButtonDown(0)) press(kMousePointer, input.mousePosition());
    if (input.getMouseButtonUp(0)) release(kMousePointer, input.mousePosition(), true);
}

void UiSystem::press(int pointerId, glm::vec2 position) {
    release(pointerId, position, false);  // a release that never came
    Button* button = topButton(position);
    if (!button) return;
    button->pointerDown();
    button->refreshTint();
    // Only a press that landed on a button is recorded. A release with no entry does nothing, so
    // sliding onto a button from elsewhere does not click it.
    pressed_[pointerId] = Ref<Button>(button);
}

void UiSystem::release(int pointerId, glm::vec2 position, bool click) {
    auto found = pressed_.find(pointerId);
    if (found == pressed_.end()) return;
    Button* held = found->second.get();
    // The entry is erased before the button is called, so a call back into cancelPress from there
    // finds nothing, and the iterator is not used again.
    pressed_.erase(found);
    if (!held) return;
    held->pointerUp();
    held->refreshTint();
    // A click needs the release to land on the button that was pressed: down on one and up on
    // another clicks neither. A cancelled touch passes `click` as false and only lets go.
    if (click && topButton(position) == held) held->click();
}

// --- Drawing ------------------------------------------------------------------------------------

void UiSystem::drawFrame(const RootFrame& frame, SpriteBatch& batch) {
    for (const Element& element : frame.elements) {
        const Graphic* graphic = element.graphic.get();
        if (!graphic) continue;
        // Remembers where this graphic's quads begin, so that its clip leaves the quads of earlier
        // graphics alone.
        const std::size_t first = batch.quads().size();
        graphic->draw(batch, element.placement);
        if (element.clip) {
            // The clip is kept in canvas units and the quads are in the target's, so it is
            // converted first: (10, 10, 20, 20) at scale 2 and offset (960, 540) becomes (980,
            // 560, 40, 40).
            clipQuads(batch, first,
                      {frame.toTargetOffset + frame.toTargetScale * glm::vec2(*element.clip),
                       frame.toTargetScale * glm::vec2(element.clip->z, element.clip->w)});
        }
    }
}

void UiSystem::appendOverlays(SpriteBatch& batch) const {
    // Adds to whatever the batch already holds and does no layout, so callers must lay out first
    // and clear the batch if they want only the overlays.
    for (const RootFrame& frame : frame_) {
        if (!frame.worldSpace) drawFrame(frame, batch);
    }
}

void UiSystem::buildOverlayBatch(SpriteBatch& batch) {
    layout();
    appendOverlays(batch);
}

void UiSystem::renderOverlay() {
    Renderer* drawing = renderer();
    if (!drawing) return;
    layout();
    SpriteBatch batch;
    std::optional<glm::mat4> camera;
    bool cameraRead = false;
    for (const RootFrame& frame : frame_) {
        if (!frame.worldSpace) continue;
        // The camera is looked up at most once per call, and only when there is a world-space
        // canvas to draw.
        if (!cameraRead) {
            camera = worldCamera();
            cameraRead = true;
        }
        if (!camera) {
            // The flag keeps the warning from being repeated every frame.
            if (!reportedNoWorldCamera_) {
                log::warning("UI: world-space canvases are not drawn: there is no camera");
                reportedNoWorldCamera_ = true;
            }
            // The camera is shared, so no other world-space canvas could be drawn either. This
            // leaves only the loop; the overlays below are still drawn.
            break;
        }
        batch.clear();
        drawFrame(frame, batch);
        // Each world-space canvas needs a draw of its own because its matrix differs, while the
        // overlays all share pixel units and go out in one batch.
        drawing->drawSprites(batch, *camera * frame.canvasToWorld);
    }
    // Without this, the quads of the last world-space canvas would be drawn a second time among
    // the overlays, with their canvas units taken as pixels.
    batch.clear();
    appendOverlays(batch);
    drawing->drawSprites(batch);
}

}  // namespace kiln::ui
