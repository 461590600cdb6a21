#pragma once

#include "support/SupportConfig.h"
#include "support/UrlOpener.h"

class ContentView;
class VelmoraService;

// Puts the settings into the main window's content: the gear button in its corner, the settings
// panel in its popover (showing the service's values as they change, its requests going to the
// content view's settings actions), and the one-time tip sheet.
void wireSettings(ContentView& content, VelmoraService& service, UrlOpener openURL = desktopUrlOpener(),
                  const SupportConfig& config = SupportConfig::standard());
