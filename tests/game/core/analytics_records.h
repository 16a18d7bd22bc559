// Reads the default analytics service's records back from the test's user data folder.
#pragma once

#include <nlohmann/json.hpp>
#include <vector>

#include "game_test_env.h"

namespace orbel_test {

inline std::vector<nlohmann::json> analyticsRecords(const GameTestEnv& env) {
    std::vector<nlohmann::json> records;
    for (const std::string& line : env.data().lines("analytics.jsonl")) {
        records.push_back(nlohmann::json::parse(line));
    }
    return records;
}

}  // namespace orbel_test
