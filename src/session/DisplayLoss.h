#pragma once

// The program's exit status when its X server goes away.
constexpr int DisplayLostExitStatus = 3;

// Ends the program with a plain message on stderr and DisplayLostExitStatus as soon as the X
// server it shows on is gone, instead of the toolkit's own exit mid-event-loop (a status of 1
// and a message of its own, with the process torn down around live objects). Call once, after
// the application object exists; does nothing on other platforms.
void exitWhenDisplayLost();
