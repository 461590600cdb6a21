#include "support/TipPageProcess.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QTimer>

TipPageProcess::TipPageProcess(SupportConfig config, UrlOpener openURL, QObject* parent)
    : QObject(parent), config_(std::move(config)), openURL_(std::move(openURL)) {
    process_.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    connect(&process_, &QProcess::readyReadStandardOutput, this, &TipPageProcess::readLines);
    connect(&process_, &QProcess::finished, this, [this] {
        readLines();
        if (onFinished)
            onFinished();
    });
    connect(&process_, &QProcess::errorOccurred, this, [this](QProcess::ProcessError error) {
        if (error == QProcess::FailedToStart && onFinished)
            onFinished();
    });
}

TipPageProcess::~TipPageProcess() {
    onFinished = nullptr;
    if (process_.state() == QProcess::NotRunning)
        return;
    process_.closeWriteChannel();
    if (!process_.waitForFinished(3000)) {
        process_.kill();
        process_.waitForFinished(1000);
    }
}

QString TipPageProcess::helperPath() {
    const QString dir = QCoreApplication::applicationDirPath();
    for (const QString& candidate : {dir + QStringLiteral("/velmora-tip-page"),
                                     dir + QStringLiteral("/../libexec/velmora/velmora-tip-page")}) {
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
    QStringList args{QStringLiteral("--service"), config_.tipService.toString(QUrl::FullyEncoded),
                     QStringLiteral("--challenge-host"), config_.challengeHost,
                     QStringLiteral("--page-name"), config_.tipPageName};
    if (transientFor)
        args << QStringLiteral("--transient-for") << QString::number(transientFor);
    process_.start(helper, args);
    return process_.waitForStarted(5000);
}

void TipPageProcess::stop() {
    if (!isRunning())
        return;
    process_.closeWriteChannel();
    QTimer::singleShot(3000, this, [this] {
        if (isRunning())
            process_.kill();
    });
}

void TipPageProcess::readLines() {
    pending_.append(process_.readAllStandardOutput());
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
