#pragma once

#include "autostart/AutostartFile.h"
#include "platform/AutostartEntry.h"

#include <QObject>
#include <QThreadPool>

// The autostart entry as the program uses it: the file's reads and writes run on a worker thread
// of their own, one after another, and each answer is handed back on the main thread.
class XdgAutostartEntry final : public AutostartEntry {
public:
    // executablePath: this program, as the entry starts it.
    XdgAutostartEntry(QString executablePath, QString autostartDir,
                      QString desktopFileID = AutostartFile::defaultDesktopFileID);
    // Waits for a step under way; answers not yet handed back are dropped.
    ~XdgAutostartEntry() override;

    // Where the entry is; reads nothing.
    QString entryPath() const { return file_.entryPath(); }

    void status(std::function<void(Status)> done) override;
    void create(Done done) override;
    void remove(Done done) override;

private:
    template <typename Result>
    void run(std::function<Result(AutostartFile&)> step, std::function<void(Result)> done);

    AutostartFile file_;  // reads and writes only on the worker
    QObject receiver_;    // lives on the asking thread: answers are delivered there
    QThreadPool worker_;  // one thread; last, so it has stopped before the rest goes
};
