/*
 * Wraps QDesktopServices::openUrl in a stateless lambda that drops its bool result.
 */
#include "support/UrlOpener.h"

#include <QDesktopServices>

UrlOpener desktopUrlOpener() {
    return [](const QUrl& url) { QDesktopServices::openUrl(url); };
}
