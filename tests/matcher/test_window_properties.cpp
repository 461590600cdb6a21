// Window properties as any client may write them: every format, any length, NULs anywhere.
#include "desktopfile/WindowProperties.h"

#include <QTest>

namespace {

// Copies each item's four bytes as they lie in memory: on a little-endian machine 4242 (0x1092)
// becomes 92 10 00 00.
QByteArray le32(std::initializer_list<quint32> items) {
    QByteArray bytes;
    for (quint32 v : items)
        bytes.append(reinterpret_cast<const char*>(&v), 4);
    return bytes;
}

}  // namespace

// Each test slot is run once for every row of its _data slot; the rows state the raw format and
// bytes, and what must come out of them.
class TestWindowProperties : public QObject {
    Q_OBJECT
private slots:
    void wmClass_data() {
        QTest::addColumn<int>("format");
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("instance");
        QTest::addColumn<QString>("cls");
        using B = QByteArray;
        // The length is given because a plain C string would end at the first NUL: 5 + 1 + 5 + 1 =
        // 12 bytes.
        QTest::newRow("both ended by NUL") << 8 << B("xterm\0XTerm\0", 12) << "xterm"
                                           << "XTerm";
        QTest::newRow("last NUL missing") << 8 << B("xterm\0XTerm", 11) << "xterm"
                                          << "XTerm";
        QTest::newRow("instance only") << 8 << B("xterm") << "xterm"
                                       << "";
        // The leading NUL ends an empty instance; it must not be skipped, or "XTerm" would move
        // into the instance's place.
        QTest::newRow("empty instance") << 8 << B("\0XTerm\0", 7) << ""
                                        << "XTerm";
        QTest::newRow("more strings than two") << 8 << B("a\0b\0c\0", 6) << "a"
                                               << "b";
        QTest::newRow("empty") << 8 << B() << ""
                               << "";
        // The bytes are good text, but only format 8 is read as text; other formats give two empty
        // strings.
        QTest::newRow("format 32") << 32 << B("xterm\0XTerm\0", 12) << ""
                                   << "";
        QTest::newRow("format 16") << 16 << B("xterm\0XTerm\0", 12) << ""
                                   << "";
        QTest::newRow("UTF-8") << 8 << B("caf\xc3\xa9\0Caf\xc3\xa9\0", 12) << "café"
                               << "Café";
        // The instance is cut at the bound and its NUL lies beyond it, so the class is never
        // reached and stays empty.
        const B longInstance(100000, 'i');
        QTest::newRow("instance past the bound")
            << 8 << B(longInstance + '\0' + "Cls") << QString(MaxWmClassBytes, u'i') << "";
        // The bound covers both strings together: the instance takes all but 4 bytes, its NUL one
        // more, and the 3 left hold "Cla".
        const B nearBound(MaxWmClassBytes - 4, 'i');
        QTest::newRow("class cut at the bound")
            << 8 << B(nearBound + '\0' + "Class\0") << QString::fromLatin1(nearBound) << "Cla";
    }
    void wmClass() {
        QFETCH(int, format);
        QFETCH(QByteArray, bytes);
        QFETCH(QString, instance);
        QFETCH(QString, cls);
        const auto [i, c] = propertyWmClass(format, bytes);
        QCOMPARE(i, instance);
        QCOMPARE(c, cls);
    }

    void cardinal_data() {
        QTest::addColumn<int>("format");
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QList<quint32>>("items");
        QTest::newRow("one pid") << 32 << le32({4242}) << QList<quint32>{4242};
        QTest::newRow("three bytes") << 32 << le32({4242}).left(3) << QList<quint32>{};
        // Nine bytes hold two whole items of four; the ninth is dropped and does not spoil the
        // others.
        QTest::newRow("partial item dropped") << 32 << le32({1, 2}) + "\x07" << QList<quint32>{1, 2};
        QTest::newRow("format 8") << 8 << le32({4242}) << QList<quint32>{};
        QTest::newRow("format 16") << 16 << le32({4242}) << QList<quint32>{};
    }
    void cardinal() {
        QFETCH(int, format);
        QFETCH(QByteArray, bytes);
        QFETCH(QList<quint32>, items);
        QCOMPARE(propertyCardinals(format, bytes), items);
        // The single-value reader must agree with the list: its first item, or no value when there
        // is none.
        QCOMPARE(propertyCardinal(format, bytes),
                 items.isEmpty() ? std::nullopt : std::optional<quint32>(items.first()));
        // Read from an odd address too: a value need not come aligned.
        QByteArray shifted = "x" + bytes;
        // The view starts one byte in and owns nothing, so the shifted array has to be a variable
        // that outlives the call.
        QCOMPARE(propertyCardinals(format, QByteArrayView(shifted).sliced(1)), items);
    }

    void text_data() {
        QTest::addColumn<int>("format");
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("expected");
        QTest::newRow("application id") << 8 << QByteArray("org.gnome.Evolution") << "org.gnome.Evolution";
        // Without the length of 11 the array itself would end at the NUL and the reader would have
        // nothing to cut.
        QTest::newRow("ends at NUL") << 8 << QByteArray("org.a\0org.b", 11) << "org.a";
        QTest::newRow("format 32") << 32 << QByteArray("org.gnome.Evolution") << "";
        // Text that is too long is shortened to the bound, not refused.
        QTest::newRow("cut at the bound")
            << 8 << QByteArray(MaxPropertyTextBytes + 10, 'a') << QString(MaxPropertyTextBytes, u'a');
    }
    void text() {
        QFETCH(int, format);
        QFETCH(QByteArray, bytes);
        QFETCH(QString, expected);
        QCOMPARE(propertyText(format, bytes), expected);
    }
};

QTEST_GUILESS_MAIN(TestWindowProperties)
#include "test_window_properties.moc"
