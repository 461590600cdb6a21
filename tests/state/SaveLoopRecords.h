#pragma once

#include "state/SharedState.h"

// The records the save loop cycles through; large enough that a write takes real time.
inline QList<SharedState> saveLoopRecords() {
    QList<SharedState> records;
    for (int i = 0; i < 4; ++i) {
        SharedState r;
        r.guardEnabled = i % 2;
        r.launchAtLogin = i >= 2;
        for (int n = 0; n < 400 * (i + 1); ++n)
            r.guardedBundleIDs.append(QStringLiteral("org.example.record%1.app%2").arg(i).arg(n));
        records.append(r);
    }
    return records;
}
