// The program in the user's language: started with LANGUAGE=de the window reads German, Qt's
// own texts too; every shipped language is built into the program.
#include "ViewsFixture.h"
#include "support/Translations.h"
#include "views/GuardStatusHeader.h"

#include <QApplication>
#include <QtTest>

class TestTranslations : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { installTranslations(*QCoreApplication::instance()); }

    // The header of a window with the Guard off reads the German for "Guard Off".
    void headerInGerman() {
        ViewsFixture f;
        ContentView& v = f.show();
        QCOMPARE(v.header()->titleText(), QStringLiteral("Schutz aus"));
        f.service().setGuardEnabled(true);
        QCOMPARE(v.header()->titleText(), QStringLiteral("Schutz an"));
    }

    // Qt's standard buttons and dialogs follow the same language.
    void qtsOwnTexts() {
        QCOMPARE(QCoreApplication::translate("QPlatformTheme", "Cancel"), QStringLiteral("Abbrechen"));
    }

    void everyLanguageIsBuiltIn_data() {
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("guardOff");
        QTest::newRow("German") << "de"
                                << "Schutz aus";
        QTest::newRow("French") << "fr"
                                << "Protection désactivée";
        QTest::newRow("Spanish") << "es"
                                 << "Protección desactivada";
        QTest::newRow("Brazilian Portuguese") << "pt_BR"
                                              << "Proteção desativada";
    }
    void everyLanguageIsBuiltIn() {
        QFETCH(QString, language);
        QFETCH(QString, guardOff);
        QTranslator translator;
        QVERIFY(translator.load(QStringLiteral(":/i18n/velmora_") + language));
        QCOMPARE(translator.translate("GuardStatusHeader", "Guard Off"), guardOff);
    }
};

int main(int argc, char** argv) {
    // As the user's session would set it, before the application reads the locale.
    qputenv("LANGUAGE", "de");
    QApplication app(argc, argv);
    TestTranslations test;
    return QTest::qExec(&test, argc, argv);
}

#include "test_translations.moc"
