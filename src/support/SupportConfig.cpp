/*
 * Supplies the built-in support settings as one constant object, built on the first call and
 * shared by later callers.
 */
#include "support/SupportConfig.h"

const SupportConfig& SupportConfig::standard() {
    // Filled by position: swapping two of the strings would still compile.
    static const SupportConfig config{
        QUrl(QStringLiteral("https://ko-fi.com")),
        QStringLiteral("challenges.cloudflare.com"),
        QUrl(QStringLiteral("https://orrinvale.com")),
        QStringLiteral("brisklet"),
        QStringLiteral("4b2e9f7a-1c3d-4e8f-9a06-2d5b7c8e1f30"),
        QStringLiteral("8d1f3a6c-5e2b-4c7d-8f90-3a4b6c2d7e15"),
        QStringLiteral("c7e4a2b9-6d1f-4a3e-b5c8-9f0e1d2a3b46"),
    };
    return config;
}
