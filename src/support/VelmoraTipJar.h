#pragma once

#include "support/SupportConfig.h"

#include <QList>
#include <QString>
#include <QUrl>

// One monthly membership tier at the tipping service.
struct Membership {
    QString id;             // stable identity of the tier in the program
    QString name;           // display name
    QString monthlyAmount;  // price per month as shown, currency sign included
    QUrl url;               // the tier's page at the service
    friend bool operator==(const Membership&, const Membership&) = default;
};

// The support section's fixed data.
namespace VelmoraTipJar {

// The three tiers, cheapest first.
QList<Membership> memberships(const SupportConfig& config);
// The embeddable one-time tip page.
QUrl tipPageURL(const SupportConfig& config);

// The same for the program's own configuration, made once.
const QList<Membership>& memberships();
const QUrl& tipPageURL();

}  // namespace VelmoraTipJar
