/*
 * Keeps the one service in use in a function-local static and hands it out by reference, with a
 * flag telling a service made here on demand from an installed one.
 */
#include "game/core/analytics_service.h"

#include "game/core/json_lines_analytics.h"
#include "kiln/base/user_data.h"

namespace {
struct Current {
    std::unique_ptr<AnalyticsService> service;
    bool isDefault = false;  // made on first use rather than installed
};

Current& current() {
    static Current installed;
    return installed;
}
}  // namespace

AnalyticsService& analytics() {
    Current& installed = current();
    if (!installed.service) {
        installed.service =
            std::make_unique<JsonLinesAnalytics>(kiln::userDataDir() / "analytics.jsonl");
        installed.isDefault = true;
    }
    return *installed.service;
}

void setAnalyticsService(std::unique_ptr<AnalyticsService> p_service) {
    // Destroys the previous service, so a reference from an earlier analytics() call must not
    // outlive this.
    current() = {std::move(p_service), false};
}

void forgetDefaultAnalytics() {
    if (current().isDefault) current() = {};
}
