#pragma once

namespace kiln {

// Makes the effect components known to scene files.
void registerFxTypes();

}  // namespace kiln
