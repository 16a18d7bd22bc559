/*
 * Handles a level in two phases. Start sets two timed calls, first the loaded announcement and
 * then the search for the ball, after which Update turns the ball's remaining distance into a
 * share of progress. The end of the level is driven by three subscribed events that work on one
 * camera index: it is kept, advanced or set to the last, and focusOn does the switch.
 */
#include "game/level/level.h"

#include <glm/geometric.hpp>

#include "game/ball/hp_visual_handler.h"
#include "game/ball/orbel_controller.h"
#include "game/camera/camera_manager.h"
#include "game/level/breakable_glass.h"
#include "game/level/gumball_machine.h"
#include "kiln/base/log.h"
#include "kiln/core/engine.h"
#include "kiln/core/type_registry.h"

Level::Level()
    : m_subscriptions(this, {
                                {HPVisualHandler::onDoneBreaking, &Level::OnBreakBall},
                                {BreakableGlass::onBreakChain, &Level::OnBreakChain},
                                {GumballMachine::onDone, &Level::OnMachineDone},
                            }) {}

void Level::describe(kiln::TypeBuilder<Level>& type) {
    type.field("cameraFocus", &Level::cameraFocus)
        .field("trBallStartingPos", &Level::trBallStartingPos)
        .field("trFinishLine", &Level::trFinishLine)
        .method("LateLoad", &Level::LateLoad)
        .method("FetchOC", &Level::FetchOC);
}

int Level::FirstPanelRequired() const {
    const BreakableGlass* first = nullptr;
    float nearest = 0.0f;
    for (const BreakableGlass* panel : gameObject().getComponentsInChildren<BreakableGlass>()) {
        const float distance = glm::distance(panel->node().position(), trFinishLine->position());
        // On equal distances the panel met first is kept.
        if (!first || distance < nearest) {
            first = panel;
            nearest = distance;
        }
    }
    return first ? first->requiredBalls : 0;
}

void Level::Start() {
    invoke("LateLoad", 0.05f);
    invoke("FetchOC", 0.1f);
}

void Level::LateLoad() {
    // Set before the event goes out, so a component that comes to life while the listeners run
    // already sees HasLoaded() as true.
    m_hasLoaded = true;
    onLevelLoaded.raise(*trBallStartingPos);
}

void Level::FetchOC() {
    m_oc = kiln::Ref<OrbelController>(gameObject().engine().findObjectOfType<OrbelController>());
    m_startingDistance = glm::distance(m_oc->node().position(), trFinishLine->position());
}

void Level::Update() {
    m_currentDistance =
        m_oc ? glm::distance(m_oc->node().position(), trFinishLine->position()) : 0.0f;
    // Until the ball has been found there is no way to measure: the level has not started yet.
    const float covered = m_startingDistance > 0.0f
                              ? (m_startingDistance - m_currentDistance) / m_startingDistance
                              : 0.0f;
    // With 200 at the start and 50 left, (200 - 50) / 200 gives 0.75. The share is not clamped: a
    // ball farther away than it began gives a negative value.
    distanceUpdate.raise(covered);
}

void Level::OnBreakBall(glm::vec3 p_ballInitPos) {
    (void)p_ballInitPos;
    kiln::log::progress(kiln::LogLevel::Error, "OnBreakBall: HERE");
    focusOn(m_currentCamIndex);
}

void Level::OnBreakChain() {
    kiln::log::progress(kiln::LogLevel::Error, "OnBreakChain: HERE");
    ++m_currentCamIndex;
    focusOn(m_currentCamIndex);
}

void Level::OnMachineDone() {
    // With four cameras and two panels broken the index goes from 2 to 3; after five panels it
    // comes back from 5 to 3. An empty list gives -1, which focusOn turns down.
    const int last = static_cast<int>(cameraFocus.size()) - 1;
    if (m_currentCamIndex == last) return;
    m_currentCamIndex = last;
    focusOn(last);
}

void Level::focusOn(int p_index) {
    // Past the last focus camera the view stays where it is.
    if (p_index < 0 || p_index >= static_cast<int>(cameraFocus.size())) return;
    CameraManager::Instance->SwitchCamera(cameraFocus[p_index], kiln::BlendStyle::EaseInOut, 1.0f);
}
