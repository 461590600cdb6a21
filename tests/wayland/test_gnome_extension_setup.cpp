// What the main window offers on GNOME, from what the shell says of our extension, and the
// settings list text we read and write with gsettings.
#include "gnome/GnomeExtensionSetup.h"

#include <QTest>

using F = GnomeExtensionFacts;
// Lets HidingSetup travel as a cell of a QTest data table, where a value is stored and fetched by
// its meta type.
Q_DECLARE_METATYPE(HidingSetup)

namespace {

// The arguments are positional, and several neighbours are bools, so two swapped ones still
// compile and quietly describe another situation. Only the rows about an unlisted shell pass the
// last argument.
F facts(bool answering, bool known, int type, int state, bool userCopy, bool awaiting, bool listed = true) {
    F f;
    f.shellListed = listed;
    f.answering = answering;
    f.knownToShell = known;
    f.type = type;
    f.state = state;
    f.userCopyPresent = userCopy;
    f.awaitingLogin = awaiting;
    return f;
}

}  // namespace

class TestGnomeExtensionSetup : public QObject {
    Q_OBJECT
private slots:
    // Each row's facts go to two functions, and the two expected values are independent: Install
    // with copies false is a case where the extension has to be offered although no files need
    // copying.
    void step_data() {
        QTest::addColumn<F>("facts");
        QTest::addColumn<HidingSetup>("setup");
        QTest::addColumn<bool>("copies");
        QTest::newRow("running") << facts(true, true, F::PerUser, F::Enabled, true, false) << HidingSetup::None
                                 << false;
        // With known false there is no type or state to report, so both are passed as 0.
        QTest::newRow("nowhere") << facts(false, false, 0, 0, false, false) << HidingSetup::Install << true;
        QTest::newRow("package's, off") << facts(false, true, F::System, F::Initialized, false, false)
                                        << HidingSetup::Install << false;
        QTest::newRow("package's, switched off")
            << facts(false, true, F::System, F::Disabled, false, false) << HidingSetup::Install << false;
        QTest::newRow("user's, switched off")
            << facts(false, true, F::PerUser, F::Disabled, true, false) << HidingSetup::Install << false;
        // Differs from the row above only in the state: a copy that is merely disabled is kept,
        // while one that is out of date is copied over.
        QTest::newRow("user's, out of date")
            << facts(false, true, F::PerUser, F::OutOfDate, true, false) << HidingSetup::Install << true;
        QTest::newRow("user's, broken") << facts(false, true, F::PerUser, F::Error, true, false) << HidingSetup::Install
                                        << true;
        // The same Error state as the row above, but with type System and no user copy, which
        // turns the expected copy from true to false.
        QTest::newRow("package's, broken: not ours to replace")
            << facts(false, true, F::System, F::Error, false, false) << HidingSetup::Install << false;
        // The user's copy on disk is enough for this answer while the shell does not know the
        // extension, even with awaiting false.
        QTest::newRow("copied earlier, shell not restarted")
            << facts(false, false, 0, 0, true, false) << HidingSetup::LogOutAndIn << true;
        QTest::newRow("installed just now")
            << facts(false, false, 0, 0, true, true) << HidingSetup::LogOutAndIn << true;
        // The shell still reports the old Error here. Only awaiting separates this row from
        // "user's, broken", and it moves the answer from Install to LogOutAndIn.
        QTest::newRow("broken copy replaced just now")
            << facts(false, true, F::PerUser, F::Error, true, true) << HidingSetup::LogOutAndIn << true;
        // A shell version the extension does not list: logging in again would not help.
        QTest::newRow("unlisted shell, nowhere")
            << facts(false, false, 0, 0, false, false, false) << HidingSetup::UntestedShell << true;
        QTest::newRow("unlisted shell, out of date")
            << facts(false, true, F::PerUser, F::OutOfDate, true, false, false) << HidingSetup::UntestedShell << true;
        // Awaiting a login takes precedence over the shell being unlisted; without it and the user
        // copy, the answer is UntestedShell, as in "unlisted shell, nowhere".
        QTest::newRow("unlisted shell, installed just now")
            << facts(false, false, 0, 0, true, true, false) << HidingSetup::LogOutAndIn << true;
        QTest::newRow("unlisted shell, running all the same")
            << facts(true, true, F::PerUser, F::Enabled, true, false, false) << HidingSetup::None << false;
    }

    void listsShell_data() {
        QTest::addColumn<QByteArray>("metadata");
        QTest::addColumn<QString>("shell");
        QTest::addColumn<bool>("listed");
        // The gap at 49 is used below: a listed version on either side must not be read as a
        // range.
        const QByteArray ours = R"({"uuid": "velmora@orrinvale.com", "shell-version": ["48", "50"]})";
        QTest::newRow("listed") << ours << "48.7" << true;
        QTest::newRow("listed, no minor") << ours << "50" << true;
        QTest::newRow("between two listed") << ours << "49.2" << false;
        QTest::newRow("newer") << ours << "51.alpha" << false;
        // The major version here is 5. Comparing digits without regard to the dot, or by prefix,
        // would confuse it with the listed 50.
        QTest::newRow("prefix is not a match") << ours << "5.0" << false;
        // An entry with two parts has to match both: 3.38 covers 3.38.4 but not 3.36.1, although
        // the major number 3 is the same.
        QTest::newRow("old numbering") << QByteArray(R"({"shell-version": ["3.38"]})") << "3.38.4" << true;
        QTest::newRow("old numbering, other minor")
            << QByteArray(R"({"shell-version": ["3.38"]})") << "3.36.1" << false;
        QTest::newRow("no list") << QByteArray(R"({"uuid": "x"})") << "48.7" << false;
        QTest::newRow("not JSON") << QByteArray("48") << "48.7" << false;
        QTest::newRow("no version") << ours << "" << false;
    }
    void listsShell() {
        QFETCH(QByteArray, metadata);
        QFETCH(QString, shell);
        QFETCH(bool, listed);
        QCOMPARE(gnomeExtensionListsShell(metadata, shell), listed);
    }

    // The rows sit on both sides of the change, with 44 the last legacy version and 45 the first
    // module one.
    void format_data() {
        QTest::addColumn<QString>("shell");
        QTest::addColumn<QString>("format");
        QTest::newRow("43") << "43.9"
                            << "legacy";
        QTest::newRow("44") << "44.10"
                            << "legacy";
        QTest::newRow("45") << "45.0"
                            << "module";
        QTest::newRow("50") << "50.5"
                            << "module";
    }
    void format() {
        QFETCH(QString, shell);
        QFETCH(QString, format);
        QCOMPARE(gnomeExtensionFormat(shell), format);
    }
    // QCOMPARE leaves the function when it fails, so a row with a wrong setup does not get its
    // copies value checked.
    void step() {
        QFETCH(F, facts);
        QFETCH(HidingSetup, setup);
        QFETCH(bool, copies);
        QCOMPARE(gnomeHidingSetup(facts), setup);
        QCOMPARE(gnomeExtensionNeedsCopy(facts), copies);
    }

    void parse_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("valid");
        QTest::addColumn<QStringList>("list");
        // An empty array has no element from which to infer its type, so GVariant text carries the
        // @as prefix. This must parse as a valid list with no entries, distinct from a failed
        // parse.
        QTest::newRow("empty") << "@as []" << true << QStringList{};
        QTest::newRow("empty, plain") << "[]\n" << true << QStringList{};
        QTest::newRow("two") << "['a@b.org', 'c@d']\n" << true << QStringList{"a@b.org", "c@d"};
        // The apostrophe is plain content here because the string is delimited by double quotes.
        QTest::newRow("double quotes") << "[\"it's@x\"]" << true << QStringList{"it's@x"};
        QTest::newRow("escapes") << "['a\\'b', 'c\\\\d', 'e\\u00e9']" << true << QStringList{"a'b", "c\\d", "e\u00e9"};
        QTest::newRow("not a list") << "'a'" << false << QStringList{};
        // The first string runs up to the quote before b, giving "a, ", and the b that follows is
        // neither a comma nor a closing bracket.
        QTest::newRow("unclosed") << "['a, 'b']" << false << QStringList{};
        QTest::newRow("trailing comma") << "['a',]" << false << QStringList{};
        QTest::newRow("bare word") << "[a]" << false << QStringList{};
        QTest::newRow("error text") << "No such schema \u201corg.gnome.shell\u201d" << false << QStringList{};
    }
    void parse() {
        QFETCH(QString, text);
        QFETCH(bool, valid);
        QFETCH(QStringList, list);
        const std::optional<QStringList> parsed = parseGVariantStringList(text);
        QCOMPARE(parsed.has_value(), valid);
        // An invalid row holds no list to dereference; its empty list cell is just a filler.
        if (valid)
            QCOMPARE(*parsed, list);
    }

    // Whatever the list holds comes back unchanged: one argument to gsettings, no way out of a string.
    void formatReadsBack_data() {
        QTest::addColumn<QStringList>("list");
        QTest::newRow("none") << QStringList{};
        QTest::newRow("ours") << QStringList{"velmora@orrinvale.com"};
        // Unescaped, the third entry would close its own quotes and read back as two entries, x
        // and y.
        QTest::newRow("odd") << QStringList{"a'b", "c\\d", "x', 'y", "\"q\"", "new\nline"};
    }
    void formatReadsBack() {
        QFETCH(QStringList, list);
        // Only the round trip is fixed, not the exact text written. Comparing with an optional
        // makes a failed parse a test failure too, without dereferencing it.
        QCOMPARE(parseGVariantStringList(formatGVariantStringList(list)), std::optional<QStringList>(list));
    }
};

// Runs the tests under a QCoreApplication, so no display is needed.
QTEST_GUILESS_MAIN(TestGnomeExtensionSetup)
#include "test_gnome_extension_setup.moc"
