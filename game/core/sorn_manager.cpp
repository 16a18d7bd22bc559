/*
 * Forwards level starts, wins and losses to the analytics service, each as one labelled parameter,
 * and does nothing while useSorn is false.
 */
#include "game/core/sorn_manager.h"

#include <string>

#include "game/core/analytics_service.h"
#include "kiln/core/type_registry.h"

namespace {
AnalyticsService::Parameters levelParameter(int p_level, const char* p_what) {
    const std::string level = std::to_string(p_level);
    // Level 3 with "Victory" gives "Game 3 Victory" paired with "Level 3".
    return {{"Game " + level + " " + p_what, "Level " + level}};
}
}  // namespace

void SornManager::describe(kiln::TypeBuilder<SornManager>& type) {
    type.field("useSorn", &SornManager::useSorn);
}

void SornManager::Start() {
    // A second copy of this component fails the identity test and so does not set the service up
    // again.
    if (useSorn && instance(engine()).get() == this) analytics().SetUp();
}

void SornManager::CallSornEventGameStart(int p_level) {
    if (!useSorn) return;
    analytics().MissionStarted(p_level, levelParameter(p_level, "start"));
}

void SornManager::CallSornEventGameWin(int p_level) {
    if (!useSorn) return;
    analytics().MissionComplete(levelParameter(p_level, "Victory"));
}

void SornManager::CallSornEventGameLose(int p_level) {
    if (!useSorn) return;
    analytics().MissionFailed(levelParameter(p_level, "Fails"));
}
