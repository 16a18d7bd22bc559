#include "app/autopilot/route_planner.h"

#include <gtest/gtest.h>
