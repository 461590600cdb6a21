#pragma once

#include <functional>

// SIGTERM, SIGINT and SIGHUP end the program through its event loop, so it tears down in
// order instead of dying mid-write. The handler runs on the main thread; call once, after the
// application object exists.
void quitOnTerminationSignals(std::function<void(int signal)> handler);
