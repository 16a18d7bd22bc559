// Level: the root component of every level scene. It announces that the level is ready and where
// the glass ball starts, reports each frame how much of the way to the finish the ball has
// covered, and turns the camera to the level's focus cameras at the end of the level: the first
// when the glass ball breaks open, the next at each glass panel that breaks, and the last when
// the gumball machine has taken the balls in.
#pragma once

#include <glm/vec3.hpp>
#include <vector>

#include "kiln/core/component.h"
#include "kiln/core/event.h"
#include "kiln/core/registration.h"
#include "kiln/core/scene_node.h"
#include "kiln/core/subscriptions.h"
#include "kiln/vcam/virtual_camera.h"

class OrbelController;

class Level : public kiln::Component {
public:
    Level();

    static void describe(kiln::TypeBuilder<Level>& type);

    // The focus cameras, in the order the end of the level uses them; the last one frames the
    // filled gumball machine.
    std::vector<kiln::Ref<kiln::VirtualCamera>> cameraFocus;
    // Raised once per level, shortly after the level starts, with the ball's starting point.
    // Every level-bound component resets itself on it.
    static inline kiln::Event<kiln::SceneNode&> onLevelLoaded;
    // Raised every frame with the share of the starting distance the ball has covered: 0 where
    // the ball was found, 1 at the finish point.
    static inline kiln::Event<float> distanceUpdate;
    kiln::Ref<kiln::SceneNode> trBallStartingPos;
    kiln::Ref<kiln::SceneNode> trFinishLine;

    // The coloured balls the first glass panel after the finish needs (the one nearest the
    // finish line); 0 in a level without panels.
    int FirstPanelRequired() const;
    // Whether this level has announced itself loaded: what comes to life in it after that (a
    // spawned crate, say) has missed the announcement.
    bool HasLoaded() const { return m_hasLoaded; }

    void Start() override;
    void Update() override;

private:
    void LateLoad();
    void FetchOC();
    void OnBreakBall(glm::vec3 p_ballInitPos);
    void OnBreakChain();
    void OnMachineDone();
    void focusOn(int p_index);

    bool m_hasLoaded = false;
    int m_currentCamIndex = 0;
    kiln::Ref<OrbelController> m_oc;
    float m_startingDistance = 0.0f;
    float m_currentDistance = 0.0f;

    kiln::Subscriptions m_subscriptions;
};
