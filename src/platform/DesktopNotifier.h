#pragma once

#include <QString>

// A short message in the desktop's notification area. Delivery failures are not reported.
class DesktopNotifier {
public:
    virtual ~DesktopNotifier() = default;
    virtual void notify(const QString& summary, const QString& body) = 0;
};
