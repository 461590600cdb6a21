#include "support/TipPageProcess.h"

#include "platform/LogCategories.h"
#include "support/VelmoraTipJar.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QTimer>

namespace {

// Ends the helper if it is still there after the grace time.
void killAfterGrace(QProcess* process) {
    QTimer::singleShot(TipPageProcess::stopGraceMs, process, [process] {
        if (process->state() != QProcess::NotRunning) {
            qCWarning(lcShell) << "The tip page did not close in time; ending it";
            process->kill();
        }
    });
}

}  // namespace

TipPageProcess::TipPageProcess(SupportConfig config, UrlOpener openURL, QObject* parent)
    : QObject(parent), config_(std::move(config)), openURL_(std::move(openURL)), process_(new QProcess) {
    process_->setProcessChannelMode(QProcess::ForwardedErrorChannel);
    connect(process_, &QProcess::readyReadStandardOutput, this, &TipPageProcess::readLines);
    connect(process_, &QProcess::finished, this, [this] {
        readLines();
        emit finished();
    });
    connect(
        process_, &QProcess::errorOccurred, this,
        [this](QProcess::ProcessError error) {
            if (error != QProcess::FailedToStart)
                return;
            qCWarning(lcShell) << "Cannot start the tip page:" << process_->errorString();
            // As in a build without the sheet: the page opens in the default browser.
            if (openURL_)
                openURL_(VelmoraTipJar::tipPageURL(config_));
            emit finished();
        },
        Qt::QueuedConnection);  // never inside start(): its caller may be mid-show
}

TipPageProcess::~TipPageProcess() {
    disconnect(process_, nullptr, this, nullptr);
    if (process_->state() == QProcess::NotRunning) {
        delete process_;
        return;
    }
    // Closing its input asks the helper to leave. It goes on its own time; the application
    // object takes what is left of it at the very end.
    QProcess* leaving = process_;
    leaving->setParent(QCoreApplication::instance());
    connect(leaving, &QProcess::finished, leaving, &QObject::deleteLater);
    connect(leaving, &QProcess::errorOccurred, leaving, [leaving](QProcess::ProcessError error) {
        if (error == QProcess::FailedToStart)
            leaving->deleteLater();
    });
    leaving->closeWriteChannel();
    killAfterGrace(leaving);
}

QString TipPageProcess::helperPath() {
    const QString dir = QCoreApplication::applicationDirPath();
    for (const QString& candidate :
         {dir + QStringLiteral("/velmora-tip-page"), dir + QStringLiteral("/../libexec/velmora/velmora-tip-page")}) {
        const QFileInfo info(candidate);
        if (info.isFile() && info.isExecutable())
            return info.canonicalFilePath();
    }
    return {};
}

bool TipPageProcess::start(WId transientFor) {
    const QString helper = helper_;
    if (helper.isEmpty() || isRunning())
        return false;
    QStringList args{QStringLiteral("--service"),        config_.tipService.toString(QUrl::FullyEncoded),
                     QStringLiteral("--challenge-host"), config_.challengeHost,
                     QStringLiteral("--page-name"),      config_.tipPageName};
    if (transientFor)
        args << QStringLiteral("--transient-for") << QString::number(transientFor);
    // Whether it runs is told later, by started or errorOccurred.
    process_->start(helper, args);
    return true;
}

void TipPageProcess::stop() {
    if (!isRunning())
        return;
    process_->closeWriteChannel();
    killAfterGrace(process_);
}

void TipPageProcess::readLines() {
    pending_.append(process_->readAllStandardOutput());
    qsizetype end;
    while ((end = pending_.indexOf('\n')) >= 0) {
        const QByteArray line = pending_.left(end);
        pending_.remove(0, end + 1);
        if (!line.startsWith("open "))
            continue;
        // The helper shows outside content: pass on nothing but a web address.
        const QUrl url = QUrl::fromEncoded(line.mid(5), QUrl::StrictMode);
        const QString scheme = url.scheme();
        if (url.isValid() && (scheme == QLatin1String("http") || scheme == QLatin1String("https")) && openURL_)
            openURL_(url);
    }
}
