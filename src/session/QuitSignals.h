#pragma once

#include <functional>
#include <memory>

class QSocketNotifier;

// While it exists, SIGTERM, SIGINT and SIGHUP end the program through its event loop, so it tears
// down in order instead of dying mid-write. The handler runs on the main thread. One at a time,
// made after the application object exists; when it goes the signals act as they did before.
class TerminationSignals {
public:
    explicit TerminationSignals(std::function<void(int signal)> handler);
    ~TerminationSignals();
    TerminationSignals(const TerminationSignals&) = delete;
    TerminationSignals& operator=(const TerminationSignals&) = delete;

private:
    std::unique_ptr<QSocketNotifier> notifier_;
};
