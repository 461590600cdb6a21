#pragma once

#include <QString>

// A name-only notification to every interested process. Carries nothing but its name;
// delivery failures are not reported.
class ChangeNotifier {
public:
    virtual ~ChangeNotifier() = default;
    virtual void post(const QString& name) = 0;
};
