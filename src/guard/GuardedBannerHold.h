#pragma once

#include "platform/BannerHold.h"

#include <QObject>
#include <QPointer>

class AppGroupStore;
class GuardState;

// Holds back the banners of guarded applications while the Guard is on, as the user's setting
// "Hide banners from guarded apps" says (kept beside the shared record, not in it; on unless
// switched off), through whatever hold this desktop has. Reads the Guard and its list where
// their owner keeps them.
class GuardedBannerHold : public QObject {
    Q_OBJECT
public:
    // Both outlive this object.
    GuardedBannerHold(AppGroupStore& store, const GuardState& guard, QObject* parent = nullptr);
    ~GuardedBannerHold() override;

    // The desktop's hold; null: banners are left alone.
    void setHold(BannerHold* hold);

    bool hideGuardedBanners() const { return hideGuardedBanners_; }
    // Unavailable without a hold.
    BannerHold::Form form() const;
    BannerHold::Problem problem() const;

    // Reads the setting as stored.
    void load();
    void setHideGuardedBanners(bool on);
    // The Guard or its list changed.
    void apply();

signals:
    void hideGuardedBannersChanged(bool value);
    // form() or problem() changed.
    void formChanged();

private:
    AppGroupStore& store_;
    const GuardState& guard_;
    QPointer<BannerHold> hold_;
    bool hideGuardedBanners_ = true;
};
