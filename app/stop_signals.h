// SIGINT and SIGTERM as a request to stop: the run ends after the frame in hand and then does all
// it does at any other end (saves, report, recording). A second signal ends the program at once,
// as though no handler were there. A signal is the one thing the whole process shares, so this
// state is process-wide.
#pragma once

// Installs the handlers; call before the window opens, so that SDL leaves them in place.
void catchStopSignals();
// The signal that asked the run to stop, or 0 while none has.
int stopSignal();
