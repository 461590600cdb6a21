#pragma once

#include "support/SupportConfig.h"
#include "support/UrlOpener.h"

#include <QWidget>
#include <functional>

// The last section of the settings panel: the membership tiers, each opening its page in the
// default browser, and the one-time tip. Showing it fetches nothing.
class VelmoraTipJarSettingsSection : public QWidget {
    Q_OBJECT
public:
    // opensInApp: whether the one-time tip shows in the program's own sheet; without it (a build
    // without the web engine) the tip page opens in the default browser, and its row says so.
    explicit VelmoraTipJarSettingsSection(QWidget* parent = nullptr,
                                          const SupportConfig& config = SupportConfig::standard(),
                                          bool opensInApp = tipOpensInApp());

    std::function<void()> onShowOneTimeTip;
    UrlOpener openURL = desktopUrlOpener();

    // Whether this installation has the tip sheet.
    static bool tipOpensInApp();
};
