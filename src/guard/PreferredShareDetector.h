#pragma once

#include "platform/ShareDetector.h"

#include <QSet>

// Two detectors that can see the same casts (the GNOME Shell agent and the PipeWire graph both
// see every Mutter cast) reported as one, so that no cast counts twice: the preferred one is
// heard while it sees everything, the fallback otherwise. When the one heard changes, the
// shares of the new one start before those of the old one end, so a cast seen by both never
// looks over for a moment.
class PreferredShareDetector final : public ShareDetector {
    Q_OBJECT
public:
    // Both outlive this object.
    PreferredShareDetector(ShareDetector& preferred, ShareDetector& fallback);
    ~PreferredShareDetector() override;

    Coverage coverage() const override { return heard().coverage(); }
    QString reason() const override { return heard().reason(); }
    void setGuardOnShareStart(bool on, const QStringList& guardedBundleIDs) override;

private:
    struct Source {
        ShareDetector* detector;
        QString prefix;
        QSet<QString> active;
    };
    const ShareDetector& heard() const { return *(preferredHeard() ? preferred_ : fallback_).detector; }
    bool preferredHeard() const;
    void listen(Source& source);
    void started(Source& source, const QString& id);
    void ended(Source& source, const QString& id);
    void heardCoverageChanged();

    Source preferred_;
    Source fallback_;
    bool preferredWasHeard_ = false;
};
