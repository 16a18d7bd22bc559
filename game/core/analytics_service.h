// AnalyticsService: where the game's level reports go — a one-time set-up, then mission started,
// complete and failed reports, each with a table of named parameters. The game reports through
// analytics(); the default service records the reports as JSON lines in the user's data folder.
#pragma once

#include <map>
#include <memory>
#include <string>

class AnalyticsService {
public:
    // Parameter name to value.
    using Parameters = std::map<std::string, std::string>;

    virtual ~AnalyticsService() = default;

    // Called once, before the first report.
    virtual void SetUp() = 0;
    // A level began; `p_level` counted from 0.
    virtual void MissionStarted(int p_level, const Parameters& p_parameters) = 0;
    virtual void MissionComplete(const Parameters& p_parameters) = 0;
    virtual void MissionFailed(const Parameters& p_parameters) = 0;

protected:
    AnalyticsService() = default;
    AnalyticsService(const AnalyticsService&) = default;
    AnalyticsService& operator=(const AnalyticsService&) = default;
};

// The service the game reports to: the one installed last, else a JsonLinesAnalytics writing
// "analytics.jsonl" in kiln::userDataDir(), made on first use. Main thread only.
AnalyticsService& analytics();
// Replaces the service (nullptr goes back to the default, made again on next use).
void setAnalyticsService(std::unique_ptr<AnalyticsService> p_service);
// Drops the default service if that is the one in use, so that the next report makes it again in
// the user data folder of that moment; an installed service stays. Part of the game's static
// reset.
void forgetDefaultAnalytics();
