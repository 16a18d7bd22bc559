#include "app/autopilot/gate_choice.h"

#include <gtest/gtest.h>
