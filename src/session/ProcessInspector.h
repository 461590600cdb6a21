#pragma once

#include <QString>
#include <QtGlobal>

// What a process tells about the application it runs. Empty fields could not be read.
struct ProcessEvidence {
    QString executable;           // absolute path of the running program
    QString launchedDesktopFile;  // GIO_LAUNCHED_DESKTOP_FILE
    qint64 launchedDesktopFilePid = 0;
    QString sandboxId;  // flatpak application id, or snap "<snap>_<app>"
};

// Reads a process's identity. Another user's or a sandboxed process may hide any part of it:
// what cannot be read is left empty, never an error.
class ProcessInspector {
public:
    virtual ~ProcessInspector() = default;
    virtual ProcessEvidence inspect(qint64 pid) = 0;
};

// Reads /proc (or another root laid out like it, for tests).
class ProcFsInspector final : public ProcessInspector {
public:
    explicit ProcFsInspector(QString procRoot = QStringLiteral("/proc")) : root_(std::move(procRoot)) {}
    ProcessEvidence inspect(qint64 pid) override;

private:
    QString root_;
};
