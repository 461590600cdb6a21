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
    explicit VelmoraTipJarSettingsSection(QWidget* parent = nullptr,
                                          const SupportConfig& config = SupportConfig::standard());

    std::function<void()> onShowOneTimeTip;
    UrlOpener openURL = desktopUrlOpener();

    // Whether the one-time tip shows inside the program; without the web engine it opens in the
    // default browser, and its row says so.
    static bool tipOpensInApp();
};
