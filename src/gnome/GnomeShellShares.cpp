/*
 * Turns the extension's presence and its start and stop reports into coverage and share signals,
 * keeping one set of active ids so that repeated reports are not announced twice.
 */
#include "gnome/GnomeShellShares.h"

#include "platform/LogCategories.h"

QString GnomeShellShares::reason() const {
    return coverage_ == Coverage::Everything ? QString()
                                             : QStringLiteral("the Velmora GNOME Shell extension is not running");
}

void GnomeShellShares::setGuardOnShareStart(bool on, const QStringList& guardedIds) {
    if (onPolicy)
        onPolicy(on, guardedIds);
}

void GnomeShellShares::extensionAnswering(bool answering) {
    const Coverage now = answering ? Coverage::Everything : Coverage::None;
    // Coverage begins as Unknown, so a first false still changes it to None and is announced.
    if (now == coverage_)
        return;
    coverage_ = now;
    emit coverageChanged();
    if (answering)
        return;
    // Emptied before the signals go out, so a slot that calls back finds none of these shares
    // active.
    const QSet<QString> gone = std::exchange(active_, {});
    for (const QString& id : gone)
        emit shareEnded(id);
}

void GnomeShellShares::extensionReported(const QString& event, const QString& shareId) {
    if (shareId.isEmpty())
        return;
    if (event == QLatin1String("started")) {
        if (active_.contains(shareId))
            return;
        active_.insert(shareId);
        qCDebug(lcSharing()) << "GNOME Shell started a screen cast";
        emit shareStarted(shareId);
    } else if (event == QLatin1String("stopped")) {
        // Drops a stop for a share already ended when the extension ceased answering.
        if (!active_.remove(shareId))
            return;
        qCDebug(lcSharing()) << "GNOME Shell stopped a screen cast";
        emit shareEnded(shareId);
    }
}
