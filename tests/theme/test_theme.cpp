/*
 * Holds the theme's colours and fonts to fixed values and limits, and draws the symbols into
 * off-screen images to measure where their pixels land. The drawing tests share one helper, which
 * paints a symbol in a box with a clear margin round it and counts the pixels touched. Icons are
 * checked for their size at two scales. A last slot writes sheets of symbols to disk on request
 * and checks nothing itself.
 */
#include "theme/Symbols.h"
#include "theme/Theme.h"

#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QtTest>

namespace {

// The share of the box's pixels the symbol covers, and whether anything was drawn outside it.
struct Coverage {
    double inside = 0;
    bool outside = false;
};

// The image is larger than the box by the margin on each side, so stray drawing shows up instead
// of being clipped away: side 14 with margin 4 gives 22 by 22 pixels. The side must be above zero,
// as its square is the divisor below.
Coverage coverage(Symbol symbol, int side, int margin) {
    QImage image(side + 2 * margin, side + 2 * margin, QImage::Format_ARGB32_Premultiplied);
    // A new QImage holds undefined pixels; without this the alpha test below would count garbage.
    image.fill(Qt::transparent);
    QPainter painter(&image);
    Symbols::paint(painter, QRectF(margin, margin, side, side), symbol, Qt::white);
    // Ends the drawing before the pixels are read.
    painter.end();
    Coverage c;
    int covered = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            // Any alpha above zero counts, so a faint antialiased edge pixel weighs as much as a
            // solid one, inside the box or out.
            if (qAlpha(image.pixel(x, y)) == 0)
                continue;
            // The far edges are excluded: with margin 4 and side 14 the box is pixels 4 to 17.
            const bool in = x >= margin && y >= margin && x < margin + side && y < margin + side;
            if (in)
                ++covered;
            else
                c.outside = true;
        }
    c.inside = double(covered) / (side * side);
    return c;
}

}  // namespace

class TestTheme : public QObject {
    Q_OBJECT
private slots:
    void namedColoursComeFromTheResource() {
        QCOMPARE(Theme::background(), Theme::namedColour(QStringLiteral("Background")));
        QCOMPARE(Theme::surface(), Theme::namedColour(QStringLiteral("Surface")));
        QCOMPARE(Theme::textSecondary(), Theme::namedColour(QStringLiteral("TextSecondary")));
        QVERIFY(!Theme::namedColour(QStringLiteral("background")).isValid());  // spelled exactly
    }

    void darkColoursKeepWhiteTextLegibleAndTheSurfaceRaised() {
        QVERIFY(Theme::background().lightnessF() < 0.15);
        // Lightness runs from 0 to 1. A background at 0.10 would need a surface above 0.13, and
        // the next line caps that at 0.3 to keep white text readable.
        QVERIFY(Theme::surface().lightnessF() > Theme::background().lightnessF() + 0.03);
        QVERIFY(Theme::surface().lightnessF() < 0.3);
        QVERIFY(Theme::textSecondary().lightnessF() > 0.5);
    }

    void fixedColours() {
        QCOMPARE(Theme::textPrimary(), QColor(Qt::white));
        // rgb() leaves the alpha out, so this compares the hue alone; the next line checks the
        // opacity.
        QCOMPARE(Theme::border().rgb(), QColor(Qt::white).rgb());
        // QColor stores alpha as an integer, so 0.08 comes back slightly off and needs a
        // tolerance.
        QVERIFY(qAbs(Theme::border().alphaF() - 0.08f) < 0.001f);
        // These three are built without an alpha, so the theme's colours must also be fully opaque
        // to match.
        QCOMPARE(Theme::success(), QColor(52, 199, 89));
        QCOMPARE(Theme::danger(), QColor(255, 59, 48));
        QCOMPARE(Theme::warning(), QColor(255, 159, 10));
    }

    void sharedFonts() {
        // pixelSize() gives -1 for a font set in points, so these checks also require sizes in
        // pixels.
        QCOMPARE(Theme::sectionHeaderFont().pixelSize(), 11);
        QCOMPARE(Theme::sectionHeaderFont().weight(), QFont::DemiBold);
        QCOMPARE(Theme::rowTitleFont().pixelSize(), 13);
        QCOMPARE(Theme::rowTitleFont().weight(), QFont::DemiBold);
        QCOMPARE(Theme::rowSubtitleFont().pixelSize(), 11);
        QCOMPARE(Theme::rowSubtitleFont().weight(), QFont::Normal);
    }

    void symbolsDrawInsideTheirBox_data() {
        QTest::addColumn<Symbol>("symbol");
        QTest::newRow("viewfinder") << Symbol::Viewfinder;
        QTest::newRow("viewfinder.circle.fill") << Symbol::ViewfinderCircleFill;
        QTest::newRow("xmark") << Symbol::Xmark;
        QTest::newRow("record.circle") << Symbol::RecordCircle;
        QTest::newRow("gearshape") << Symbol::Gearshape;
        QTest::newRow("exclamationmark.triangle.fill") << Symbol::ExclamationmarkTriangleFill;
        QTest::newRow("lock.shield.fill") << Symbol::LockShieldFill;
        QTest::newRow("arrow.up.right") << Symbol::ArrowUpRight;
        QTest::newRow("magnifyingglass") << Symbol::Magnifyingglass;
    }
    void symbolsDrawInsideTheirBox() {
        QFETCH(Symbol, symbol);
        for (int side : {14, 28, 56}) {
            const Coverage c = coverage(symbol, side, 4);
            QVERIFY2(!c.outside, qPrintable(QStringLiteral("drawn outside its box at %1").arg(side)));
            // The limits catch a symbol that draws next to nothing or fills its whole box. At side
            // 14 the box has 196 pixels, so 16 to 176 of them may be touched.
            QVERIFY2(c.inside > 0.08 && c.inside < 0.9, qPrintable(QString::number(c.inside)));
        }
    }

    void iconsAreDrawnAtTheRequestedScale() {
        const QIcon icon = Symbols::icon(Symbol::Gearshape, Theme::textSecondary());
        const QPixmap one = icon.pixmap(QSize(16, 16), 1.0);
        // The size asked for is in logical pixels: 16 at scale 2 must come back as 32 real pixels.
        // The ratio checked below makes it still show as 16.
        const QPixmap two = icon.pixmap(QSize(16, 16), 2.0);
        QCOMPARE(one.size(), QSize(16, 16));
        QCOMPARE(two.size(), QSize(32, 32));
        QCOMPARE(two.devicePixelRatio(), 2.0);
    }

    void artefacts() {
        // Every symbol at 1x and 2x, for a designer's eye; only with VELMORA_ARTEFACTS set.
        const QString dir = qEnvironmentVariable("VELMORA_ARTEFACTS");
        // A normal run stops here and reports a skip, so nothing is written to disk.
        if (dir.isEmpty())
            QSKIP("VELMORA_ARTEFACTS not set");
        for (qreal scale : {1.0, 2.0}) {
            QImage sheet(QSize(8 * 40, 40) * scale, QImage::Format_ARGB32_Premultiplied);
            // Set before the painter starts, so the loop can use the same logical coordinates at
            // both scales: the sheet is 320 by 40 real pixels at 1x and 640 by 80 at 2x.
            sheet.setDevicePixelRatio(scale);
            sheet.fill(Theme::background());
            QPainter painter(&sheet);
            // Each cell is 40 wide with a 24 box centred in it: cell 2 starts at 80 and its box
            // runs from 88 to 112. The cast relies on the enumerators counting up from 0.
            for (int i = 0; i < 8; ++i)
                Symbols::paint(painter, QRectF(i * 40 + 8, 8, 24, 24), Symbol(i), Theme::textPrimary());
            painter.end();
            sheet.save(QStringLiteral("%1/symbols@%2x.png").arg(dir).arg(int(scale)));
        }
    }
};

// Fonts and pixmaps need a GUI application object, so this main creates one, unlike a guiless one.
QTEST_MAIN(TestTheme)
#include "test_theme.moc"
