/*
 * Turns each report into a JSON object on a single line and passes it to Append, which opens the
 * file anew every time, so no handle stays open between reports.
 */
#include "game/core/json_lines_analytics.h"

#include <fstream>
#include <nlohmann/json.hpp>
#include <system_error>

#include "kiln/base/log.h"

namespace {
nlohmann::json table(const AnalyticsService::Parameters& p_parameters) {
    // Starts as an object, so that an empty table is written as {} rather than null.
    nlohmann::json parameters = nlohmann::json::object();
    for (const auto& [name, value] : p_parameters) parameters[name] = value;
    return parameters;
}
}  // namespace

JsonLinesAnalytics::JsonLinesAnalytics(std::filesystem::path p_file) : m_file(std::move(p_file)) {}

void JsonLinesAnalytics::SetUp() {
    Append(nlohmann::json{{"report", "setUp"}}.dump());
}

void JsonLinesAnalytics::MissionStarted(int p_level, const Parameters& p_parameters) {
    Append(nlohmann::json{
        {"report", "missionStarted"}, {"level", p_level}, {"parameters", table(p_parameters)}}
               .dump());
}

void JsonLinesAnalytics::MissionComplete(const Parameters& p_parameters) {
    Append(
        nlohmann::json{{"report", "missionComplete"}, {"parameters", table(p_parameters)}}.dump());
}

void JsonLinesAnalytics::MissionFailed(const Parameters& p_parameters) {
    Append(nlohmann::json{{"report", "missionFailed"}, {"parameters", table(p_parameters)}}.dump());
}

void JsonLinesAnalytics::Append(const std::string& p_line) {
    // A failure to make the folder is not reported here: the open below then fails as well, and
    // the check at the end logs it once.
    std::error_code ignored;
    if (m_file.has_parent_path())
        std::filesystem::create_directories(m_file.parent_path(), ignored);
    std::ofstream out(m_file, std::ios::app);
    out << p_line << '\n';
    // Pushes the buffered line out before the stream is tested; otherwise a failed write could
    // surface only in the destructor, unnoticed.
    out.flush();
    if (!out) kiln::log::error("Analytics: cannot write to " + m_file.string());
}
