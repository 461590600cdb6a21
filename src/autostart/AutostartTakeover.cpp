#include "autostart/AutostartTakeover.h"

#include "autostart/LoginItemLaunch.h"

#include <QFile>
#include <QFileInfo>
#include <cstdio>

namespace {

// Ours: an Exec line of its main group carries the marker only our entry passes.
bool isOurEntry(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    bool inMainGroup = false;
    while (!file.atEnd()) {
        const QByteArray line = file.readLine(64 * 1024).trimmed();
        if (line.startsWith('[')) {
            inMainGroup = line == "[Desktop Entry]";
            continue;
        }
        if (inMainGroup && line.startsWith("Exec") && line.mid(4).trimmed().startsWith('='))
            return line.contains(loginItemLaunchArgument);
    }
    return false;
}

}  // namespace

bool takeOverLegacyAutostartEntry(const QString& autostartDir, const QString& desktopFileID) {
    const QString legacy = autostartDir + u'/' + legacyAutostartEntryName;
    const QString current = autostartDir + u'/' + desktopFileID + QStringLiteral(".desktop");
    if (legacy == current || !QFileInfo(legacy).isFile() || !isOurEntry(legacy))
        return false;
    // rename() replaces nothing it should not: with both present, the new one already decides.
    if (QFileInfo::exists(current))
        return QFile::remove(legacy);
    return std::rename(QFile::encodeName(legacy).constData(), QFile::encodeName(current).constData()) == 0;
}
