// Makes the pools' and effects' components known to scene files.
#pragma once

void registerGamePoolsTypes();
