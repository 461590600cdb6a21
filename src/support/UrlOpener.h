#pragma once

#include <QUrl>
#include <functional>

// Hands an address to the user's default browser, fire and forget: whether it opened is not
// reported. Views take one so tests can record what would have opened.
using UrlOpener = std::function<void(const QUrl&)>;

// The desktop's own opener (QDesktopServices::openUrl).
UrlOpener desktopUrlOpener();
