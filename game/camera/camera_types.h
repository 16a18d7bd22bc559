#pragma once

// Makes the camera components known to scene files.
void registerGameCameraTypes();
