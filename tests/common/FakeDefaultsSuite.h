#pragma once

#include "platform/DefaultsSuite.h"

#include <QHash>

// An in-memory suite. The values live in a shared table so a test can look at them, or change
// them as another process would, after handing the suite to a store.
class FakeDefaultsSuite : public DefaultsSuite {
public:
    struct Table {
        QHash<QString, QByteArray> values;
        int writes = 0;
        int removals = 0;
    };

    explicit FakeDefaultsSuite(std::shared_ptr<Table> table = std::make_shared<Table>()) : table_(std::move(table)) {}

    std::shared_ptr<Table> table() const { return table_; }

    std::optional<QByteArray> dataForKey(const QString& key) const override {
        const auto it = table_->values.constFind(key);
        if (it == table_->values.cend())
            return std::nullopt;
        return *it;
    }
    void setData(const QByteArray& data, const QString& key) override {
        ++table_->writes;
        table_->values.insert(key, data);
    }
    void removeObject(const QString& key) override {
        ++table_->removals;
        table_->values.remove(key);
    }

private:
    std::shared_ptr<Table> table_;
};
