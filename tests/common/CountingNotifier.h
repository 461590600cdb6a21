#pragma once

#include "platform/ChangeNotifier.h"

#include <QStringList>
#include <memory>

// Remembers every name posted, in a list the test keeps after handing the notifier away.
class CountingNotifier : public ChangeNotifier {
public:
    explicit CountingNotifier(std::shared_ptr<QStringList> posted = std::make_shared<QStringList>())
        : posted_(std::move(posted)) {}

    std::shared_ptr<QStringList> posted() const { return posted_; }
    void post(const QString& name) override { posted_->append(name); }

private:
    std::shared_ptr<QStringList> posted_;
};
