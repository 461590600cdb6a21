#include "support/Translations.h"

#include "platform/LogCategories.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

namespace {

// Loads `name` for the locale's UI languages from `folder`; keeps it only when found.
void install(QCoreApplication& app, const QLocale& locale, const QString& name, const QString& folder) {
    auto* translator = new QTranslator(&app);
    if (translator->load(locale, name, QStringLiteral("_"), folder)) {
        app.installTranslator(translator);
        qCDebug(lcShell) << "translation" << name << "for" << translator->language();
    } else {
        delete translator;
    }
}

}  // namespace

void installTranslations(QCoreApplication& app) {
    const QLocale locale;
    // Built into the program (qt_add_translations), under :/i18n.
    install(app, locale, QStringLiteral("velmora"), QStringLiteral(":/i18n"));
    install(app, locale, QStringLiteral("qtbase"), QLibraryInfo::path(QLibraryInfo::TranslationsPath));
}
