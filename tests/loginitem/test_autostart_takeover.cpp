/*
 * Runs takeOverLegacyAutostartEntry on a temporary folder holding up to two desktop entries and
 * compares both files byte for byte afterwards. Each row of takeOver_data gives the bytes before
 * and after the call; takeOver writes them, calls the function, reads both paths back, then calls
 * it again to see it return false.
 */
#include "autostart/AutostartTakeover.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

namespace {

const QString id = QStringLiteral("com.orrinvale.Velmora");
// Hidden=true is the switched-off state, so the row that moves this entry also shows that its
// bytes reach the new name unchanged.
const QByteArray ours = "[Desktop Entry]\nType=Application\nName=Velmora\nExec=/usr/bin/velmora --login-item\n"
                        "Hidden=true\n";
// Differs from ours in its Name and in having no --login-item in Exec; such an entry must stay
// where it is.
const QByteArray mine = "[Desktop Entry]\nType=Application\nName=Velmora by hand\nExec=/usr/bin/velmora\n";
const QByteArray current = "[Desktop Entry]\nType=Application\nName=Velmora\nExec=/opt/velmora --login-item\n";

void write(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

// A missing file reads as a marker that no entry here contains, so a file that is gone can't pass
// for an empty one.
QByteArray read(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<absent>");
}

}  // namespace

class TestAutostartTakeover : public QObject {
    Q_OBJECT

private slots:
    void takeOver_data() {
        QTest::addColumn<QByteArray>("legacy");    // empty: none
        QTest::addColumn<QByteArray>("existing");  // empty: none
        QTest::addColumn<QByteArray>("legacyAfter");
        QTest::addColumn<QByteArray>("currentAfter");
        const QByteArray absent("<absent>");
        QTest::newRow("ours, moved as it is (switched off stays off)") << ours << QByteArray() << absent << ours;
        QTest::newRow("ours, with a current entry: the current one stays") << ours << current << absent << current;
        QTest::newRow("the user's own entry is left alone") << mine << QByteArray() << mine << absent;
        QTest::newRow("nothing to take over") << QByteArray() << current << absent << current;
    }
    void takeOver() {
        QFETCH(QByteArray, legacy);
        QFETCH(QByteArray, existing);
        QFETCH(QByteArray, legacyAfter);
        QFETCH(QByteArray, currentAfter);
        QTemporaryDir dir;
        const QString legacyPath = dir.path() + "/velmora.desktop";
        const QString currentPath = dir.path() + "/" + id + ".desktop";
        if (!legacy.isEmpty())
            write(legacyPath, legacy);
        if (!existing.isEmpty())
            write(currentPath, existing);
        takeOverLegacyAutostartEntry(dir.path(), id);
        QCOMPARE(read(legacyPath), legacyAfter);
        QCOMPARE(read(currentPath), currentAfter);
        // Once: a second run changes nothing.
        QVERIFY(!takeOverLegacyAutostartEntry(dir.path(), id));
    }
};

QTEST_GUILESS_MAIN(TestAutostartTakeover)
#include "test_autostart_takeover.moc"
