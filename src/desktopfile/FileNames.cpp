#include "desktopfile/FileNames.h"

bool isPlainFileName(QStringView name) {
    return !name.isEmpty() && !name.startsWith(u'.') && !name.contains(u'/') && !name.contains(QChar(0));
}

bool isDesktopFileName(QStringView name) { return name.size() > desktopSuffix.size() && name.endsWith(desktopSuffix); }

QString withoutDesktopSuffix(QString name) {
    if (name.endsWith(desktopSuffix))
        name.chop(desktopSuffix.size());
    return name;
}

QString desktopFileId(const QString& path, const QStringList& folders) {
    const QString file = path.section(u'/', -1);
    if (!isDesktopFileName(file))
        return {};
    qsizetype bestLength = -1;
    for (const QString& folder : folders) {
        const QString prefix = folder.endsWith(u'/') ? folder : folder + u'/';
        if (path.startsWith(prefix) && prefix.size() > bestLength)
            bestLength = prefix.size();
    }
    if (bestLength < 0)
        return withoutDesktopSuffix(file);
    QString id = withoutDesktopSuffix(path.mid(bestLength));
    id.replace(u'/', u'-');
    return id;
}
