/*
 * Turns hit-point changes into settings on the glass material, and swaps the whole glass for its
 * broken copy in Destruct, which RestartBall undoes on a level load. Running out of hit points
 * raises onDead and shatters the glass. Breaking open at the finish raises no onDead: it stores
 * the position and, a second later, raises onDoneBreaking, on which InsideBallHandler releases the
 * coloured balls.
 */
#include "game/ball/hp_visual_handler.h"

#include "game/ball/orbel_controller.h"
#include "game/core/player_data.h"
#include "game/level/level.h"
#include "kiln/base/errors.h"
#include "kiln/core/type_registry.h"
#include "kiln/physics/collider.h"
#include "kiln/render/material.h"
#include "kiln/render/mesh_renderer.h"
#include "kiln/render/render_fields.h"

namespace {
constexpr const char* kUseCrack = "_Use_Crack";
constexpr const char* kCrackMap = "_Crack_Map_bw";
// The crack map left loaded while the glass is clear.
constexpr int kIdleCrackEntry = 2;
}  // namespace

HPVisualHandler::HPVisualHandler()
    : m_subscriptions(this, {
                                {PlayerData::onPlayerReduceHP, &HPVisualHandler::TakeDamage},
                                {PlayerData::onPlayerFall, &HPVisualHandler::OnPlayerFall},
                                {Level::onLevelLoaded, &HPVisualHandler::OnLevelLoaded},
                                {OrbelController::onBreakBall, &HPVisualHandler::OnBreakBall},
                            }) {}

void HPVisualHandler::describe(kiln::TypeBuilder<HPVisualHandler>& type) {
    type.field("textureBaseOnHP", &HPVisualHandler::textureBaseOnHP)
        .field("meshRenderer", &HPVisualHandler::meshRenderer)
        .field("goDestructibleGlass", &HPVisualHandler::goDestructibleGlass)
        .field("glassCollider", &HPVisualHandler::glassCollider)
        .method("DisableCracks", &HPVisualHandler::DisableCracks)
        .method("CallBreakEvent", &HPVisualHandler::CallBreakEvent);
}

kiln::Material& HPVisualHandler::glassMaterial() {
    // material() makes this renderer's own copy on first use: the shared glass stays clear.
    const std::shared_ptr<kiln::Material>& material = meshRenderer->material();
    if (!material) throw kiln::CallbackError("the renderer in 'meshRenderer' has no material");
    return *material;
}

void HPVisualHandler::TakeDamage(int p_currentHP) {
    // Anything below 1 is death, so a hit that takes the points past 0 ends here too and no
    // negative index reaches the texture list.
    if (p_currentHP < 1) {
        onDead.raise();
        Destruct();
        return;
    }
    // Full hit points have no crack map. The display is left as it is, not cleared; clearing is
    // done by DisableCracks and OnLevelLoaded.
    if (p_currentHP >= PlayerData::MAX_HP) return;
    // The texture first: a list too short for these hit points changes nothing.
    const std::shared_ptr<kiln::Texture> crack = kiln::at(textureBaseOnHP, p_currentHP);
    kiln::Material& material = glassMaterial();
    material.setInt(kUseCrack, 1);
    material.setTexture(kCrackMap, crack);
}

void HPVisualHandler::DisableCracks() {
    // Only the switch goes off; the crack map stays set on the material.
    glassMaterial().setInt(kUseCrack, 0);
}

// No Destruct here: a ball that falls off the track dies with its glass whole.
void HPVisualHandler::OnPlayerFall() {
    onDead.raise();
}

void HPVisualHandler::Destruct() {
    // Activating the copy also starts the short crack flash of a DestructibleBall on it.
    goDestructibleGlass->setActive(true);
    meshRenderer->setEnabled(false);
    glassCollider->setEnabled(false);
}

void HPVisualHandler::OnBreakBall(glm::vec3 p_position) {
    Destruct();
    // Kept in a field because the delayed call takes no argument.
    m_pos = p_position;
    invoke("CallBreakEvent", 1.0f);
}

void HPVisualHandler::CallBreakEvent() {
    onDoneBreaking.raise(m_pos);
}

void HPVisualHandler::RestartBall() {
    goDestructibleGlass->setActive(false);
    meshRenderer->setEnabled(true);
    glassCollider->setEnabled(true);
}

void HPVisualHandler::OnLevelLoaded(kiln::SceneNode& p_startingPos) {
    (void)p_startingPos;
    RestartBall();
    // Read before the material is touched, as in TakeDamage. Entry 2 is needed at each level load,
    // so the list must hold at least three textures.
    const std::shared_ptr<kiln::Texture> idle = kiln::at(textureBaseOnHP, kIdleCrackEntry);
    kiln::Material& material = glassMaterial();
    material.setInt(kUseCrack, 0);
    material.setTexture(kCrackMap, idle);
}
