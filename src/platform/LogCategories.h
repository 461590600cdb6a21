#pragma once

#include <QLoggingCategory>

// One logging category per area, so a bug report can switch on exactly the part it is about:
//   QT_LOGGING_RULES="velmora.*.debug=true" velmora
// Failures are warnings; the decisions (which window matched which entry, and why) are debug.
// Never log a window title at any level: it may be exactly what the user is hiding.
//
// Defined inline here (not with Q_LOGGING_CATEGORY) because the interfaces are header-only and
// every layer may log.
#define VELMORA_LOG_CATEGORY(function, name)                                                                           \
    inline const QLoggingCategory& function() {                                                                        \
        static const QLoggingCategory category(name, QtInfoMsg);                                                       \
        return category;                                                                                               \
    }

VELMORA_LOG_CATEGORY(lcX11, "velmora.x11")
VELMORA_LOG_CATEGORY(lcKWin, "velmora.kwin")
VELMORA_LOG_CATEGORY(lcGnome, "velmora.gnome")
VELMORA_LOG_CATEGORY(lcSway, "velmora.sway")
VELMORA_LOG_CATEGORY(lcWlroots, "velmora.wlroots")
VELMORA_LOG_CATEGORY(lcStore, "velmora.store")
VELMORA_LOG_CATEGORY(lcCatalog, "velmora.catalog")
VELMORA_LOG_CATEGORY(lcShell, "velmora.shell")
VELMORA_LOG_CATEGORY(lcGuard, "velmora.guard")
VELMORA_LOG_CATEGORY(lcNotify, "velmora.notifications")
VELMORA_LOG_CATEGORY(lcSharing, "velmora.sharing")

#undef VELMORA_LOG_CATEGORY
