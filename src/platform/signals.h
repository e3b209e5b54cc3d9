// Signals that ask the program to stop (SIGINT, SIGTERM, SIGHUP) end a
// battle the way Esc does: the handler only records the signal, the run
// loops and key waits see it, the program writes what it has, and then ends
// with the signal's own status.
#pragma once

namespace skarmix {

// Installs the recording handler for the stop signals that are not ignored.
void CatchStopSignals();
// The stop signal received, or 0.
int PendingStopSignal();
// Ends the process by SIGNAL with its default action (the status a shell
// expects); returns only if the signal does not end the process.
void EndBySignal(int signal);

// Thrown where a stop signal is noticed while the program waits for a key.
struct StopRequested {
  int Signal;
};

}  // namespace skarmix
