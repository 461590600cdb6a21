/*
 * Checks how desktop entry bytes are parsed and queried, how a locale name turns into fallback
 * keys, which program an Exec line starts, and which entries are listed as applications. Nearly
 * all of it is table driven: a _data slot fills rows of input and expected result, and the slot it
 * is named after runs once per row. Apart from the locale order test, each test starts from
 * DesktopEntry::parse and then queries the result. Where the entry is dereferenced, QVERIFY comes
 * first, because it leaves the slot on failure. No state passes from one row to the next.
 */
#include "FakeApplicationFolders.h"
#include "desktopfile/DesktopEntry.h"
#include "desktopfile/DesktopExec.h"
#include "desktopfile/EntryFilter.h"

#include <QTest>

// QtTest finds the private slots through the meta-object and runs them as tests, so a new slot
// needs no registration. A slot ending in _data is not a test itself; its name must match its
// partner's exactly, or the partner runs without rows and its QFETCH calls fail.
class TestDesktopEntry : public QObject {
    Q_OBJECT

private slots:
    void parse_data();
    void parse();
    void strings_data();
    void strings();
    void localeFallbackOrder_data();
    void localeFallbackOrder();
    void localisedName_data();
    void localisedName();
    void lists_data();
    void lists();
    void booleans_data();
    void booleans();
    void execProgram_data();
    void execProgram();
    void listed_data();
    void listed();
    void hostileFilesAreBounded();
};

void TestDesktopEntry::parse_data() {
    QTest::addColumn<QByteArray>("bytes");
    // False means that parse returns no entry at all. A file can be valid here and still not be
    // listed, since several valid rows lack a Type; that check belongs to isListedApplication.
    QTest::addColumn<bool>("valid");

    QTest::newRow("minimal") << QByteArray("[Desktop Entry]\nType=Application\n") << true;
    // Comments, empty lines and lines of spaces may come before the main group, but another group
    // may not, as the row for that case shows.
    QTest::newRow("comments and blanks first")
        << QByteArray("# made by hand\n\n   \n[Desktop Entry]\nName=A\n") << true;
    // The carriage return must not count as part of the header line, or the main group would not
    // be recognised.
    QTest::newRow("crlf line ends") << QByteArray("[Desktop Entry]\r\nName=A\r\n") << true;
    QTest::newRow("no final newline") << QByteArray("[Desktop Entry]\nName=A") << true;
    QTest::newRow("group before main group")
        << QByteArray("[Desktop Action new]\nName=N\n[Desktop Entry]\nName=A\n") << false;
    QTest::newRow("no main group") << QByteArray("Name=A\nType=Application\n") << false;
    // The header never closes, so Name=A arrives with no main group open. Once the main group has
    // been read, a malformed header is tolerated, as the last case in hostileFilesAreBounded
    // shows.
    QTest::newRow("unterminated group header") << QByteArray("[Desktop Entry\nName=A\n") << false;
    QTest::newRow("empty") << QByteArray() << false;
    // A lone Latin-1 byte refuses the whole file, not just the one value. The next three rows do
    // the same for an encoded surrogate (U+D800), a two-byte form of "/", and a three-byte
    // sequence cut off by the end of the data.
    QTest::newRow("invalid utf-8") << QByteArray("[Desktop Entry]\nName=caf\xe9\n") << false;
    QTest::newRow("utf-8 surrogate") << QByteArray("[Desktop Entry]\nName=\xed\xa0\x80\n") << false;
    QTest::newRow("overlong slash") << QByteArray("[Desktop Entry]\nName=\xc0\xaf\n") << false;
    QTest::newRow("truncated sequence") << QByteArray("[Desktop Entry]\nName=\xe2\x82") << false;
    // The explicit length of 25 is needed because the constructor would otherwise stop at the NUL
    // and leave a valid file ending in Name=A. It counts 16 bytes for the header line, 6 for
    // Name=A, then the NUL, B and the newline.
    QTest::newRow("nul byte") << QByteArray("[Desktop Entry]\nName=A\0B\n", 25) << false;
    QTest::newRow("valid utf-8") << QByteArray("[Desktop Entry]\nName=\xe2\x82\xac \xf0\x9f\x98\x80\n") << true;
    QByteArray binary(4096, Qt::Uninitialized);
    // The formula gives the same bytes on every run. As 131 is odd, each run of 256 bytes holds
    // every byte value once, NUL and invalid UTF-8 bytes included.
    for (int i = 0; i < binary.size(); ++i)
        binary[i] = char((i * 131 + 7) & 0xff);
    QTest::newRow("binary") << binary << false;
}

void TestDesktopEntry::parse() {
    QFETCH(QByteArray, bytes);
    QFETCH(bool, valid);
    QCOMPARE(DesktopEntry::parse(bytes).has_value(), valid);
}

// A key's value after the reader's line handling and string unescaping.
void TestDesktopEntry::strings_data() {
    QTest::addColumn<QByteArray>("bytes");
    // A marker is used instead of an empty string so that an absent key and a key with an empty
    // value stay distinct; the "empty value" row depends on it.
    QTest::addColumn<QString>("expected");  // value of Key; "<none>" when absent

    const QByteArray head = "[Desktop Entry]\n";
    QTest::newRow("plain") << head + "Key=value"
                           << "value";
    QTest::newRow("spaces around equals") << head + "Key  =   value"
                                          << "value";
    // Blanks after the equals sign are dropped, so a value can only begin with a space by writing
    // it as \s. Unescaping must therefore come after the trimming.
    QTest::newRow("leading space via escape") << head + "Key=\\stwo"
                                              << " two";
    // The C++ literal doubles each backslash: the file holds a\nb\tc\rd\\e, and the reader turns
    // each pair into one character.
    QTest::newRow("escapes") << head + "Key=a\\nb\\tc\\rd\\\\e"
                             << "a\nb\tc\rd\\e";
    QTest::newRow("unknown escape kept") << head + "Key=a\\xb"
                                         << "a\\xb";
    QTest::newRow("trailing backslash kept") << head + "Key=a\\"
                                             << "a\\";
    // The \; escape only has meaning in lists, so string() leaves both characters in place. The
    // same text read through stringList() gives a plain semicolon.
    QTest::newRow("list escape in a string") << head + "Key=a\\;b"
                                             << "a\\;b";
    QTest::newRow("equals in value") << head + "Key=a=b"
                                     << "a=b";
    QTest::newRow("empty value") << head + "Key="
                                 << "";
    QTest::newRow("duplicate key, last wins") << head + "Key=first\nKey=second"
                                              << "second";
    QTest::newRow("comment line") << head + "#Key=commented"
                                  << "<none>";
    QTest::newRow("key in another group") << head + "[Other]\nKey=other"
                                          << "<none>";
    // Reopening the main group adds to the keys already read. Key=x in between belongs to the
    // other group and must not leak in.
    QTest::newRow("main group again merges") << head + "[Other]\nKey=x\n[Desktop Entry]\nKey=y"
                                             << "y";
    QTest::newRow("line without equals ignored") << head + "garbage\nKey=v"
                                                 << "v";
    // An underscore is not accepted in a key, so the line is skipped while the file itself stays
    // valid.
    QTest::newRow("invalid key chars ignored") << head + "K_ey=v"
                                               << "<none>";
    QTest::newRow("case-sensitive key") << head + "key=v"
                                        << "<none>";
}

void TestDesktopEntry::strings() {
    QFETCH(QByteArray, bytes);
    QFETCH(QString, expected);
    const auto entry = DesktopEntry::parse(bytes);
    QVERIFY(entry);
    QCOMPARE(entry->string("Key").value_or("<none>"), expected);
}

void TestDesktopEntry::localeFallbackOrder_data() {
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QStringList>("expected");
    // The encoding is dropped, then the names run from most to least specific. Country outranks
    // modifier: sr_RS comes before sr@latin.
    QTest::newRow("full") << "sr_RS.UTF-8@latin" << QStringList{"sr_RS@latin", "sr_RS", "sr@latin", "sr"};
    QTest::newRow("country") << "de_DE.UTF-8" << QStringList{"de_DE", "de"};
    QTest::newRow("modifier") << "ca@valencia" << QStringList{"ca@valencia", "ca"};
    QTest::newRow("language") << "fr" << QStringList{"fr"};
    // C, POSIX and an empty locale give no candidates, which leaves only the untranslated key.
    QTest::newRow("C") << "C" << QStringList{};
    QTest::newRow("C.UTF-8") << "C.UTF-8" << QStringList{};
    QTest::newRow("POSIX") << "POSIX" << QStringList{};
    QTest::newRow("empty") << "" << QStringList{};
}

void TestDesktopEntry::localeFallbackOrder() {
    QFETCH(QString, locale);
    QFETCH(QStringList, expected);
    QCOMPARE(localeFallbacks(locale), expected);
}

void TestDesktopEntry::localisedName_data() {
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QString>("expected");
    QTest::newRow("exact country") << "de_DE.UTF-8"
                                   << "Rechner DE";
    // No Name[de_AT] exists, so the lookup moves on to Name[de].
    QTest::newRow("language fallback") << "de_AT.UTF-8"
                                       << "Rechner";
    QTest::newRow("modifier kept with country") << "sr_RS.UTF-8@latin"
                                                << "Kalkulator RS";
    // The candidates are sr_ME@latin, sr_ME, sr@latin and sr. The third one matches, so the Latin
    // name wins over the Cyrillic one under plain sr.
    QTest::newRow("language with modifier") << "sr_ME@latin"
                                            << "Kalkulator";
    // Name[de_DE@euro] is absent, and the next candidate, de_DE, matches before plain de is tried.
    QTest::newRow("unknown modifier drops") << "de_DE@euro"
                                            << "Rechner DE";
    QTest::newRow("untranslated language") << "fr_FR.UTF-8"
                                           << "Calculator";
    QTest::newRow("C") << "C"
                       << "Calculator";
}

void TestDesktopEntry::localisedName() {
    QFETCH(QString, locale);
    QFETCH(QString, expected);
    const auto entry = DesktopEntry::parse("[Desktop Entry]\n"
                                           "Name=Calculator\n"
                                           "Name[de]=Rechner\n"
                                           "Name[de_DE]=Rechner DE\n"
                                           "Name[sr]=Калкулатор\n"
                                           "Name[sr@latin]=Kalkulator\n"
                                           "Name[sr_RS@latin]=Kalkulator RS\n");
    QVERIFY(entry);
    QCOMPARE(entry->localeString("Name", locale), expected);
}

void TestDesktopEntry::lists_data() {
    QTest::addColumn<QByteArray>("value");
    QTest::addColumn<QStringList>("expected");
    // A final semicolon ends the last item and does not start an empty one, whereas an empty item
    // between two separators is kept.
    QTest::newRow("trailing separator") << QByteArray("GNOME;KDE;") << QStringList{"GNOME", "KDE"};
    QTest::newRow("no trailing separator") << QByteArray("GNOME;KDE") << QStringList{"GNOME", "KDE"};
    QTest::newRow("escaped separator") << QByteArray("a\\;b;c") << QStringList{"a;b", "c"};
    // The file holds a\\;b. The two backslashes pair up first and give one literal backslash, so
    // the semicolon after them is a real separator. Looking only at the character before the
    // semicolon would wrongly join the items.
    QTest::newRow("escaped backslash then separator") << QByteArray("a\\\\;b") << QStringList{"a\\", "b"};
    QTest::newRow("empty item kept") << QByteArray("a;;b") << QStringList{"a", "", "b"};
    // An empty value gives a list with no items, not a list holding one empty string.
    QTest::newRow("empty") << QByteArray("") << QStringList{};
    QTest::newRow("escapes inside items") << QByteArray("a\\sb;c") << QStringList{"a b", "c"};
}

void TestDesktopEntry::lists() {
    QFETCH(QByteArray, value);
    QFETCH(QStringList, expected);
    const auto entry = DesktopEntry::parse("[Desktop Entry]\nKey=" + value + "\n");
    QVERIFY(entry);
    QCOMPARE(entry->stringList("Key"), expected);
}

void TestDesktopEntry::booleans_data() {
    QTest::addColumn<QByteArray>("line");
    QTest::addColumn<bool>("fallback");
    QTest::addColumn<bool>("expected");
    // In the rows with a recognised value the fallback is the opposite of the expected result, so
    // merely returning the fallback would fail.
    QTest::newRow("true") << QByteArray("Key=true") << false << true;
    QTest::newRow("false") << QByteArray("Key=false") << true << false;
    QTest::newRow("1") << QByteArray("Key=1") << false << true;
    QTest::newRow("0") << QByteArray("Key=0") << true << false;
    QTest::newRow("trailing space") << QByteArray("Key=true ") << false << true;
    QTest::newRow("nonsense keeps fallback") << QByteArray("Key=yes") << false << false;
    QTest::newRow("absent keeps fallback") << QByteArray("Other=true") << true << true;
}

void TestDesktopEntry::booleans() {
    QFETCH(QByteArray, line);
    QFETCH(bool, fallback);
    QFETCH(bool, expected);
    const auto entry = DesktopEntry::parse("[Desktop Entry]\n" + line + "\n");
    QVERIFY(entry);
    QCOMPARE(entry->boolean("Key", fallback), expected);
}

// Exec as written in the file: string escapes first, then the argument quoting.
void TestDesktopEntry::execProgram_data() {
    QTest::addColumn<QByteArray>("exec");
    QTest::addColumn<QString>("program");
    QTest::newRow("field code") << QByteArray("gedit %U") << "gedit";
    QTest::newRow("absolute") << QByteArray("/usr/bin/foo --new-window") << "/usr/bin/foo";
    QTest::newRow("quoted with space") << QByteArray("\"/opt/My App/app\" %f") << "/opt/My App/app";
    // The file holds two backslashes before the inner quote. String unescaping leaves \" and the
    // quoting rules then turn that into a plain quote, giving /opt/a"b/app.
    QTest::newRow("escaped quote inside quotes") << QByteArray("\"/opt/a\\\\\"b/app\"") << "/opt/a\"b/app";
    // Two layers again: \\$ becomes \$ and then $, while four backslashes become two and then one.
    // The result is /opt/$x\y.
    QTest::newRow("escaped dollar and backslash") << QByteArray("\"/opt/\\\\$x\\\\\\\\y\"") << "/opt/$x\\y";
    QTest::newRow("leading spaces") << QByteArray("   foo") << "foo";
    QTest::newRow("env assignments skipped") << QByteArray("env A=1 B=2 /usr/bin/app %F") << "/usr/bin/app";
    // With nothing after the assignments, env itself is the program.
    QTest::newRow("env alone") << QByteArray("env A=1") << "env";
    // A command that cannot be split gives an empty program name rather than a partial path.
    QTest::newRow("unterminated quote") << QByteArray("\"/usr/bin/app --x") << "";
    QTest::newRow("empty") << QByteArray("") << "";
    // An empty quoted first argument is still the first argument, so foo is not taken in its
    // place.
    QTest::newRow("quoted empty first") << QByteArray("\"\" foo") << "";
}

void TestDesktopEntry::execProgram() {
    QFETCH(QByteArray, exec);
    QFETCH(QString, program);
    const auto entry = DesktopEntry::parse("[Desktop Entry]\nExec=" + exec + "\n");
    QVERIFY(entry);
    // The leading :: is required, because inside the class the slot of the same name hides the
    // free function. Calling value() is fine even for the empty row, since a key with an empty
    // value counts as present.
    QCOMPARE(::execProgram(entry->string("Exec").value()), program);
}

void TestDesktopEntry::listed_data() {
    QTest::addColumn<QByteArray>("extra");
    QTest::addColumn<QString>("desktops");  // as $XDG_CURRENT_DESKTOP
    QTest::addColumn<bool>("listed");

    const QByteArray app = "Type=Application\n";
    QTest::newRow("application") << app << "" << true;
    QTest::newRow("link") << QByteArray("Type=Link\n") << "" << false;
    QTest::newRow("no type") << QByteArray() << "" << false;
    QTest::newRow("NoDisplay") << app + "NoDisplay=true\n"
                               << "" << false;
    QTest::newRow("NoDisplay false") << app + "NoDisplay=false\n"
                                     << "" << true;
    QTest::newRow("Hidden") << app + "Hidden=true\n"
                            << "" << false;
    QTest::newRow("OnlyShowIn, other desktop") << app + "OnlyShowIn=GNOME;\n"
                                               << "KDE" << false;
    QTest::newRow("OnlyShowIn, this desktop") << app + "OnlyShowIn=GNOME;\n"
                                              << "GNOME" << true;
    QTest::newRow("OnlyShowIn, no desktop") << app + "OnlyShowIn=GNOME;\n"
                                            << "" << false;
    // The names are tried in order. ubuntu appears in neither list, so the decision passes to
    // GNOME, which OnlyShowIn names.
    QTest::newRow("OnlyShowIn, later name") << app + "OnlyShowIn=GNOME;\n"
                                            << "ubuntu:GNOME" << true;
    QTest::newRow("NotShowIn, this desktop") << app + "NotShowIn=KDE;\n"
                                             << "KDE" << false;
    QTest::newRow("NotShowIn, other desktop") << app + "NotShowIn=KDE;\n"
                                              << "XFCE" << true;
    // A is found in NotShowIn and settles the matter, so B in OnlyShowIn is never considered.
    // Checking OnlyShowIn against all names first would give the opposite result.
    QTest::newRow("first named desktop decides") << app + "OnlyShowIn=B;\nNotShowIn=A;\n"
                                                 << "A:B" << false;
    QTest::newRow("case-sensitive names") << app + "OnlyShowIn=gnome;\n"
                                          << "GNOME" << false;
    QTest::newRow("TryExec installed") << app + "TryExec=present\n"
                                       << "" << true;
    QTest::newRow("TryExec missing") << app + "TryExec=absent\n"
                                     << "" << false;
    // An empty TryExec is treated like a missing one and does not hide the entry.
    QTest::newRow("TryExec empty") << app + "TryExec=\n"
                                   << "" << true;
}

void TestDesktopEntry::listed() {
    QFETCH(QByteArray, extra);
    QFETCH(QString, desktops);
    QFETCH(bool, listed);
    FakeApplicationFolders folders;
    // The fake folders stand in for the real program lookup, so the TryExec rows do not depend on
    // what is installed on the machine.
    folders.executables = {"present"};
    const auto entry = DesktopEntry::parse("[Desktop Entry]\nName=A\n" + extra);
    QVERIFY(entry);
    // Skipping empty parts turns an empty desktop string into an empty list instead of a list with
    // one empty name.
    QCOMPARE(isListedApplication(*entry, desktops.split(':', Qt::SkipEmptyParts), folders), listed);
}

void TestDesktopEntry::hostileFilesAreBounded() {
    // One byte over the cap is refused before any parsing.
    QByteArray huge = "[Desktop Entry]\nType=Application\nName=";
    // The size is read before the append, so the total comes to exactly maxFileSize + 1.
    huge += QByteArray(DesktopEntry::maxFileSize - huge.size() + 1, 'x');
    QVERIFY(!DesktopEntry::parse(huge));
    // At the cap it is read, even as one long line.
    huge.chop(1);
    const auto longLine = DesktopEntry::parse(huge);
    QVERIFY(longLine);
    // The 38 bytes are the text before the value: 16 for the header line, 17 for the Type line and
    // 5 for "Name=".
    QCOMPARE(longLine->string("Name")->size(), huge.size() - 38);

    // Many tiny keys within the cap: read, and the last duplicate still wins.
    QByteArray many = "[Desktop Entry]\n";
    // Each pass adds 4 bytes, so the loop ends at most 13 bytes short of the cap at the latest,
    // and the 7 bytes of the last line still fit.
    while (many.size() < DesktopEntry::maxFileSize - 16)
        many += "K=v\n";
    many += "K=last\n";
    const auto manyKeys = DesktopEntry::parse(many);
    QVERIFY(manyKeys);
    QCOMPARE(manyKeys->string("K"), QString("last"));

    // Nothing but backslashes and brackets.
    const QByteArray odd = "[Desktop Entry]\nName=" + QByteArray(10000, '\\') + "\n[[[]]]\n=\n[\n]\n";
    const auto oddEntry = DesktopEntry::parse(odd);
    QVERIFY(oddEntry);
    // Each pair of backslashes unescapes to one, so 10000 become 5000.
    QCOMPARE(oddEntry->string("Name")->size(), 5000);
}

// The guiless main creates a QCoreApplication, so the tests run without a display. The moc include
// has to follow the class, since Q_OBJECT is used in a source file and the generated code needs
// the full definition.
QTEST_GUILESS_MAIN(TestDesktopEntry)
#include "test_desktop_entry.moc"
