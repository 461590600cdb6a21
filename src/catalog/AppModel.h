#pragma once

#include <QHashFunctions>
#include <QIcon>
#include <QString>
#include <functional>

// One application as shown to the user. Identity is the desktop file ID alone: two records are
// equal, and hash alike, exactly when their ids are equal.
struct AppModel {
    QString id;    // desktop file ID, e.g. "org.gnome.Calculator"
    QString name;  // shown verbatim
    QIcon icon;    // lazy: nothing is looked up or decoded until it is drawn
    QString path;  // the desktop entry's path; for a placeholder, the id itself

    friend bool operator==(const AppModel& a, const AppModel& b) noexcept { return a.id == b.id; }
};

inline size_t qHash(const AppModel& app, size_t seed = 0) noexcept { return qHash(app.id, seed); }

template <>
struct std::hash<AppModel> {
    size_t operator()(const AppModel& app) const noexcept { return qHash(app.id); }
};
