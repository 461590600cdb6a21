/*
 * Builds the addresses of the tip page and the membership tiers from a configuration. Everything
 * goes through servicePage, which puts a path and an optional query on the service's address. The
 * overloads without arguments keep one result for the standard configuration.
 */
#include "support/VelmoraTipJar.h"

namespace {

QUrl servicePage(const SupportConfig& config, const QString& path, const QString& query = {}) {
    // Works on a copy, so the configuration keeps its bare address.
    QUrl url = config.tipService;
    url.setPath(path);
    if (!query.isEmpty())
        url.setQuery(query);
    return url;
}

QUrl tierPage(const SupportConfig& config, const QString& tierID) {
    return servicePage(config, QStringLiteral("/summary/") + tierID);
}

}  // namespace

namespace VelmoraTipJar {

QList<Membership> memberships(const SupportConfig& config) {
    // Names and amounts are fixed text; only the addresses depend on the configuration.
    return {
        {QStringLiteral("supporter"), QStringLiteral("Supporter"), QStringLiteral("$3"),
         tierPage(config, config.supporterTierID)},
        {QStringLiteral("dedicated-supporter"), QStringLiteral("Dedicated Supporter"), QStringLiteral("$5"),
         tierPage(config, config.dedicatedSupporterTierID)},
        {QStringLiteral("sustaining-supporter"), QStringLiteral("Sustaining Supporter"), QStringLiteral("$20"),
         tierPage(config, config.sustainingSupporterTierID)},
    };
}

QUrl tipPageURL(const SupportConfig& config) {
    return servicePage(config, QLatin1Char('/') + config.tipPageName + QLatin1Char('/'),
                       QStringLiteral("hidefeed=true&widget=true&embed=true&preview=true"));
}

const QList<Membership>& memberships() {
    // Built on the first call and kept until the program ends, so the returned reference stays
    // valid between calls.
    static const QList<Membership> list = memberships(SupportConfig::standard());
    return list;
}

const QUrl& tipPageURL() {
    static const QUrl url = tipPageURL(SupportConfig::standard());
    return url;
}

}  // namespace VelmoraTipJar
