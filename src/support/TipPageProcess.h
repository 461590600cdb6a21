#pragma once

#include "support/SupportConfig.h"
#include "support/UrlOpener.h"

#include <QObject>
#include <QProcess>
#include <QWindow>

// Runs the one-time tip sheet in its own process (velmora-tip-page), so the web engine and its
// processes exist only while the sheet is open. Addresses the page sends to the default browser
// come back through openURL; only web addresses are passed on. Nothing here waits for the
// helper: starting, stopping and ending are all told by the process's signals.
class TipPageProcess : public QObject {
    Q_OBJECT
public:
    TipPageProcess(SupportConfig config, UrlOpener openURL, QObject* parent = nullptr);
    ~TipPageProcess() override;

    // The helper beside the program (or in its libexec folder); empty when this build has none.
    static QString helperPath();

    // Runs this helper instead of the installed one.
    void setHelper(const QString& path) { helper_ = path; }

    // Starts the sheet, over `transientFor` when given. False when this build has no helper. A
    // helper that then fails to run opens the tip page in the default browser instead and
    // finishes.
    bool start(WId transientFor = 0);
    // Closes the sheet; the process is ended if it does not leave by itself within stopGraceMs.
    void stop();
    static constexpr int stopGraceMs = 3000;
    bool isRunning() const { return process_->state() != QProcess::NotRunning; }
    qint64 processId() const { return process_->processId(); }

signals:
    // The sheet closed, however it closed (Done, its window, a crash).
    void finished();

private:
    void readLines();

    SupportConfig config_;
    UrlOpener openURL_;
    QString helper_ = helperPath();
    // On the heap: a helper still leaving when this object goes is left to end on its own (and
    // ended after the grace time), never waited for.
    QProcess* process_;
    QByteArray pending_;
};
