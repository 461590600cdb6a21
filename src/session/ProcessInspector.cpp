#include "session/ProcessInspector.h"

#include "desktopfile/DesktopEntry.h"

#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

namespace {

// Process files are small; a cap keeps a hostile environment from costing much.
constexpr qint64 MaxRead = 256 * 1024;

QByteArray readSmall(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return file.read(MaxRead);
}

// The application id a flatpak sandbox names in its [Application] group.
QString flatpakId(QByteArray info) {
    const auto file = DesktopEntry::parseGroup(std::move(info), "Application");
    return file ? file->string("name").value_or(QString()).trimmed() : QString();
}

// A snap application runs in a cgroup such as ".../snap.keepassxc.keepassxc-1234.scope" (or with
// a UUID for the number); its desktop file ID is "<snap>_<app>".
QString snapId(const QByteArray& cgroup) {
    const int at = cgroup.indexOf("/snap.");
    if (at < 0)
        return {};
    const QList<QByteArray> parts = cgroup.mid(at + 6).split('.');
    if (parts.size() < 2 || parts[0].isEmpty() || parts[1].isEmpty())
        return {};
    static const QRegularExpression scopeSuffix(
        QStringLiteral("-(?:[0-9]+|[0-9a-fA-F]{8}-[0-9a-fA-F]{4}-[0-9a-fA-F]{4}-[0-9a-fA-F]{4}-[0-9a-fA-F]{12})$"));
    QString app = QString::fromUtf8(parts[1]);
    app.remove(scopeSuffix);
    return QString::fromUtf8(parts[0]) + QLatin1Char('_') + app;
}

}  // namespace

ProcessEvidence ProcFsInspector::inspect(qint64 pid) {
    ProcessEvidence evidence;
    if (pid <= 0)
        return evidence;
    const QString dir = root_ + QLatin1Char('/') + QString::number(pid);

    QString exe = QFileInfo(dir + QLatin1String("/exe")).symLinkTarget();
    if (exe.endsWith(QLatin1String(" (deleted)")))
        exe.chop(10);
    evidence.executable = exe;

    for (const QByteArray& entry : readSmall(dir + QLatin1String("/environ")).split('\0')) {
        if (entry.startsWith("GIO_LAUNCHED_DESKTOP_FILE="))
            evidence.launchedDesktopFile = QString::fromUtf8(entry.mid(26));
        else if (entry.startsWith("GIO_LAUNCHED_DESKTOP_FILE_PID="))
            evidence.launchedDesktopFilePid = entry.mid(30).toLongLong();
    }

    evidence.sandboxId = flatpakId(readSmall(dir + QLatin1String("/root/.flatpak-info")));
    if (evidence.sandboxId.isEmpty())
        evidence.sandboxId = snapId(readSmall(dir + QLatin1String("/cgroup")));
    return evidence;
}
