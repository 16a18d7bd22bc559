// LevelCameraTargets: the state cameras live in the main scene, the ball comes with each level
// scene. When a level has loaded, this component of the level scene points every state camera
// of the camera manager at the level's ball, so the framings follow it.
#pragma once

#include "kiln/core/component.h"
#include "kiln/core/registration.h"
#include "kiln/core/scene_node.h"
#include "kiln/core/subscriptions.h"

class LevelCameraTargets : public kiln::Component {
public:
    LevelCameraTargets();

    static void describe(kiln::TypeBuilder<LevelCameraTargets>& type);

    // What the cameras follow: the glass ball's node (or a rig that follows it).
    kiln::Ref<kiln::SceneNode> trTarget;
    // Whether the cameras also turn to look at the target, rather than keep their own angle.
    bool m_lookAtTarget = false;

private:
    void OnLevelLoaded(kiln::SceneNode& p_startingPos);

    kiln::Subscriptions m_subscriptions;
};
