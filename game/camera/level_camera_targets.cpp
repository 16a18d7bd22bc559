/*
 * Subscribes to the level-loaded event on construction and, when it fires, gives one target to all
 * four camera states, to follow and, if m_lookAtTarget is set, to look at as well.
 */
#include "game/camera/level_camera_targets.h"

#include "game/camera/camera_manager.h"
#include "game/level/level.h"
#include "kiln/core/type_registry.h"

LevelCameraTargets::LevelCameraTargets()
    : m_subscriptions(this, {
                                {Level::onLevelLoaded, &LevelCameraTargets::OnLevelLoaded},
                            }) {}

void LevelCameraTargets::describe(kiln::TypeBuilder<LevelCameraTargets>& type) {
    type.field("trTarget", &LevelCameraTargets::trTarget)
        .field("m_lookAtTarget", &LevelCameraTargets::m_lookAtTarget);
}

void LevelCameraTargets::OnLevelLoaded(kiln::SceneNode& p_startingPos) {
    (void)p_startingPos;
    // The camera manager must exist and trTarget must be assigned by the time a level reports
    // itself loaded.
    CameraManager& manager = *CameraManager::Instance;
    kiln::SceneNode& target = *trTarget;
    for (CameraState state : {CameraState::Main, CameraState::DeadCam, CameraState::MainMenuCam,
                              CameraState::RampCam}) {
        manager.SetFollowTarget(state, target);
        if (m_lookAtTarget) {
            manager.SetLookAtTarget(state, target);
        } else {
            // The cameras outlast the level, so a look-at target set by an earlier level would
            // otherwise remain.
            manager.ClearLookAtTarget(state);
        }
    }
}
