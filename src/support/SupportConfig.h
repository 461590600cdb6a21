#pragma once

#include <QString>
#include <QUrl>

// Where the support section points: the tipping service, the bot-challenge pages it may show
// inside the tip page, the maker's site, and the maker's three membership tiers at the service.
// None of these are secrets. They live here together so no view names an address; tests hand the
// views a copy pointed at a local server.
struct SupportConfig {
    // The tipping service, scheme and authority only. Its host is the one host (with its
    // subdomains) the tip page may show.
    QUrl tipService;
    // The bot-challenge host the tipping service may route the page through.
    QString challengeHost;
    // The maker's website, scheme and authority only; the privacy policy lives under it.
    QUrl makerSite;
    // The maker's page name at the tipping service.
    QString tipPageName;
    // The membership tiers' identifiers at the service (UUIDs), in the order of the tiers.
    QString supporterTierID;
    QString dedicatedSupporterTierID;
    QString sustainingSupporterTierID;

    // The host the tip page may show, as the service's address gives it.
    QString tipServiceHost() const { return tipService.host(); }

    // The program's own configuration.
    static const SupportConfig& standard();
};
