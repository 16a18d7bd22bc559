#include "game/core/analytics_service.h"

#include "game/core/json_lines_analytics.h"
#include "kiln/base/user_data.h"

namespace {
std::unique_ptr<AnalyticsService>& current() {
    static std::unique_ptr<AnalyticsService> service;
    return service;
}
}  // namespace

AnalyticsService& analytics() {
    std::unique_ptr<AnalyticsService>& service = current();
    if (!service) {
        service = std::make_unique<JsonLinesAnalytics>(kiln::userDataDir() / "analytics.jsonl");
    }
    return *service;
}

void setAnalyticsService(std::unique_ptr<AnalyticsService> p_service) {
    current() = std::move(p_service);
}
