// JsonLinesAnalytics: the default analytics service. Appends one JSON object per report to a
// file, flushed per line, so that a crash loses at most the line being written:
//   {"report":"setUp"}
//   {"report":"missionStarted","level":0,"parameters":{"Game 0 start":"Level 0"}}
//   {"report":"missionComplete","parameters":{"Game 2 Victory":"Level 2"}}
//   {"report":"missionFailed","parameters":{"Game 2 Fails":"Level 2"}}
#pragma once

#include <filesystem>

#include "game/core/analytics_service.h"

class JsonLinesAnalytics : public AnalyticsService {
public:
    // `p_file` is created, with its folder, on the first report.
    explicit JsonLinesAnalytics(std::filesystem::path p_file);

    void SetUp() override;
    void MissionStarted(int p_level, const Parameters& p_parameters) override;
    void MissionComplete(const Parameters& p_parameters) override;
    void MissionFailed(const Parameters& p_parameters) override;

private:
    // A record that cannot be written is logged as an error and dropped; the game goes on.
    void Append(const std::string& p_line);

    std::filesystem::path m_file;
};
