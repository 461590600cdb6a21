#pragma once

#include "platform/ChangeNotifier.h"

// Posts a name such as "com.example.App.changed" as the session-bus signal `changed` of the
// interface "com.example.App" on the object path "/com/example/App", with no arguments.
// Without a session bus nothing is sent and nothing fails.
class DBusChangeNotifier final : public ChangeNotifier {
public:
    void post(const QString& name) override;
};
