/*
 * Checks the rules that tell, from a PipeWire node's properties alone, whether the node is a
 * screen cast and whose. Each row pairs a set of properties with the expected maker; the runner
 * asks screenCastMaker for the verdict and then holds mayBeScreenCast, which sees just the class,
 * to it. The properties are built in memory, so no daemon is needed.
 */
#include "sharing/ScreenCastNode.h"

#include <QTest>

// Lets the enum travel through QVariant, which is how QFETCH gets a column's value; it has to
// stand at global scope.
Q_DECLARE_METATYPE(ScreenCastMaker)

namespace {

// A null argument leaves its property out altogether, while an empty but non-null one would put it
// in with an empty value. That is how the rows with {} build a node that lacks a class or a media
// name.
NodeProperties props(const QByteArray& mediaClass, const QByteArray& mediaName, const QByteArray& nodeName = {}) {
    NodeProperties p;
    if (!mediaClass.isNull())
        p.insert("media.class", mediaClass);
    if (!mediaName.isNull())
        p.insert("media.name", mediaName);
    if (!nodeName.isNull())
        p.insert("node.name", nodeName);
    return p;
}

}  // namespace

class TestScreenCastNode : public QObject {
    Q_OBJECT

private slots:
    // As each desktop piece names its casts, and what merely looks like one.
    void theMakerOfACast_data() {
        QTest::addColumn<NodeProperties>("properties");
        QTest::addColumn<ScreenCastMaker>("maker");
        const auto out = QByteArrayLiteral("Stream/Output/Video");
        const auto source = QByteArrayLiteral("Video/Source");

        QTest::newRow("GNOME Shell") << props(out, "meta-screen-cast-src", "gnome-shell") << ScreenCastMaker::Mutter;
        // Only the node name differs from the row above, so the verdict must not hang on it.
        QTest::newRow("another Mutter shell")
            << props(out, "meta-screen-cast-src", "gnome-kiosk") << ScreenCastMaker::Mutter;
        QTest::newRow("KWin, an output") << props(out, "kwin-screencast-Virtual-1", "kwin_wayland")
                                         << ScreenCastMaker::KWin;
        QTest::newRow("KWin, a window") << props(out, "kwin-screencast-org.kde.konsole") << ScreenCastMaker::KWin;
        // For KWin the prefix alone is enough, even with nothing after the dash.
        QTest::newRow("KWin, unnamed source") << props(out, "kwin-screencast-") << ScreenCastMaker::KWin;
        QTest::newRow("wlr portal 0.5") << props(source, "xdpw-stream", "xdg-desktop-portal-wlr")
                                        << ScreenCastMaker::WlrPortal;
        QTest::newRow("wlr portal 0.6") << props(source, "xdpw-stream-Kq3ZxT") << ScreenCastMaker::WlrPortal;

        QTest::newRow("a camera") << props(source, "Integrated Camera", "v4l2_input.pci-0000_00_14.0")
                                  << ScreenCastMaker::None;
        QTest::newRow("a reader of a cast")
            << props("Stream/Input/Video", "meta-screen-cast-src") << ScreenCastMaker::None;
        // The name counts only together with its maker's own class: this one makes a Mutter cast
        // on an output stream and nothing on a video source.
        QTest::newRow("Mutter's name on a video source")
            << props(source, "meta-screen-cast-src") << ScreenCastMaker::None;
        QTest::newRow("KWin's prefix on a video source") << props(source, "kwin-screencast-1") << ScreenCastMaker::None;
        QTest::newRow("wlr's name on an output stream") << props(out, "xdpw-stream") << ScreenCastMaker::None;
        // Unlike KWin's prefix, this dash needs something behind it: xdpw-stream and
        // xdpw-stream-Kq3ZxT are casts, xdpw-stream- is not.
        QTest::newRow("wlr's name, dash and nothing") << props(source, "xdpw-stream-") << ScreenCastMaker::None;
        QTest::newRow("a longer word") << props(source, "xdpw-streamer") << ScreenCastMaker::None;
        // Mutter's name is matched whole, not as a prefix.
        QTest::newRow("a name only a little off") << props(out, "meta-screen-cast-src2") << ScreenCastMaker::None;
        QTest::newRow("a player's video") << props(out, "mpv", "mpv") << ScreenCastMaker::None;
        QTest::newRow("audio") << props("Stream/Output/Audio", "meta-screen-cast-src") << ScreenCastMaker::None;
        QTest::newRow("no media name") << props(out, {}, "gnome-shell") << ScreenCastMaker::None;
        QTest::newRow("no class") << props({}, "meta-screen-cast-src") << ScreenCastMaker::None;
        QTest::newRow("nothing") << NodeProperties() << ScreenCastMaker::None;
    }
    // The class check is tied to the verdict in one direction only. The camera row shows why: its
    // class, Video/Source, passes the first look, and its name still makes it no cast.
    void theMakerOfACast() {
        QFETCH(NodeProperties, properties);
        QFETCH(ScreenCastMaker, maker);
        QCOMPARE(screenCastMaker(properties), maker);
        // Every cast passes the look at its class alone, which decides what is asked further.
        if (maker != ScreenCastMaker::None)
            QVERIFY(mayBeScreenCast(properties.value("media.class")));
    }

    void onlyVideoSourcesAreLookedAtCloser() {
        QVERIFY(mayBeScreenCast("Stream/Output/Video"));
        QVERIFY(mayBeScreenCast("Video/Source"));
        QVERIFY(!mayBeScreenCast("Stream/Input/Video"));
        QVERIFY(!mayBeScreenCast("Audio/Sink"));
        QVERIFY(!mayBeScreenCast(""));
    }
};

QTEST_GUILESS_MAIN(TestScreenCastNode)
#include "test_screen_cast_node.moc"
