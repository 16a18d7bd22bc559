// Where the game keeps what outlives a run: preferences, analytics records, the log file.
#pragma once

#include <filesystem>

namespace kiln {

// The folder set with setUserDataDir if any, else $ORBEL_DATA_DIR if set, else (on a phone) the
// app's private folder from SDL_GetPrefPath, else $XDG_DATA_HOME/orbel, else ~/.local/share/orbel
// (empty and relative values are skipped, as XDG asks). Created if missing; a folder that cannot be
// created is still returned, after one error line, and the writes into it then fail on their own.
std::filesystem::path userDataDir();

// Puts what outlives a run in `dir` instead (the game's --data-dir): set once at start, before
// anything is read or written; an empty path goes back to the choice above.
void setUserDataDir(std::filesystem::path dir);

}  // namespace kiln
