/*
 * Checks the list of memberships and the tip page address, then the settings section that shows
 * them as rows. The section is built from real widgets and clicked or typed at, while its
 * callbacks openURL and onShowOneTimeTip are replaced by recorders, so no browser or sheet opens.
 * Rows are found by object name, which for a membership is its id and for the tip row
 * "one-time-tip". The same ids therefore tie the list, the rows and the opened addresses together.
 */
#include "support/SupportConfig.h"
#include "support/VelmoraTipJar.h"
#include "views/PlainRowButton.h"
#include "views/VelmoraTipJarSettingsSection.h"

#include <QAbstractButton>
#include <QApplication>
#include <QLabel>
#include <QRegularExpression>
#include <QtTest>

namespace {

// Searches the whole tree below the section and gives nullptr if no row has that name.
PlainRowButton* row(QWidget& section, const QString& id) { return section.findChild<PlainRowButton*>(id); }

// The row's labels from top to bottom.
QStringList labelsTopDown(QWidget* r) {
    QList<QLabel*> labels;
    // Labels without text are left out, so the result holds only what can be read on the row.
    for (QLabel* l : r->findChildren<QLabel*>())
        if (!l->text().isEmpty())
            labels.append(l);
    // y() is relative to a label's parent and is set by the layout, so the callers show the
    // section before asking for the order.
    std::sort(labels.begin(), labels.end(), [](QLabel* a, QLabel* b) { return a->y() < b->y(); });
    QStringList out;
    for (QLabel* l : labels)
        out.append(l->text());
    return out;
}

}  // namespace

class TestTipJar : public QObject {
    Q_OBJECT

private slots:
    void tiers() {
        const QList<Membership>& tiers = VelmoraTipJar::memberships();
        QCOMPARE(tiers.size(), 3);
        const QStringList ids{"supporter", "dedicated-supporter", "sustaining-supporter"};
        const QStringList names{"Supporter", "Dedicated Supporter", "Sustaining Supporter"};
        const QStringList amounts{"$3", "$5", "$20"};
        // Anchored at both ends, so an added query or a trailing slash fails. The id must be in
        // lower-case hexadecimal, in groups of 8, 4, 4, 4 and 12.
        const QRegularExpression tierPage(QStringLiteral(
            "^https://ko-fi\\.com/summary/[0-9a-f]{8}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{12}$"));
        QSet<QString> pages;
        for (int i = 0; i < 3; ++i) {
            QCOMPARE(tiers[i].id, ids[i]);
            QCOMPARE(tiers[i].name, names[i]);
            QCOMPARE(tiers[i].monthlyAmount, amounts[i]);
            QVERIFY(tiers[i].url.isValid());
            QVERIFY2(tierPage.match(tiers[i].url.toString()).hasMatch(), qPrintable(tiers[i].url.toString()));
            pages.insert(tiers[i].url.toString());
        }
        // A set drops duplicates, so two tiers sharing one address would leave 2 here.
        QCOMPARE(pages.size(), 3);
    }

    void tipPage() {
        // Compared in encoded form, so the escaping and the order of the query items count too.
        QCOMPARE(VelmoraTipJar::tipPageURL().toString(QUrl::FullyEncoded),
                 QStringLiteral("https://ko-fi.com/brisklet/?hidefeed=true&widget=true&embed=true&preview=true"));
        // A configuration pointed elsewhere moves every address with it.
        SupportConfig local = SupportConfig::standard();
        local.tipService = QUrl(QStringLiteral("http://127.0.0.1:8123"));
        QCOMPARE(VelmoraTipJar::tipPageURL(local).toString(),
                 QStringLiteral("http://127.0.0.1:8123/brisklet/?hidefeed=true&widget=true&embed=true&preview=true"));
        // Only the start is compared, as the shape of the full address is covered by tiers().
        QVERIFY(VelmoraTipJar::memberships(local)[0].url.toString().startsWith("http://127.0.0.1:8123/summary/"));
    }

    void rowsInOrder() {
        VelmoraTipJarSettingsSection section;
        section.setFixedWidth(288);
        section.show();
        const QStringList ids{"supporter", "dedicated-supporter", "sustaining-supporter", "one-time-tip"};
        // Starts below 0 so that a first row at y 0 passes. After that each row must lie strictly
        // lower than the one before it.
        int lastY = -1;
        for (const QString& id : ids) {
            QAbstractButton* r = row(section, id);
            QVERIFY2(r, qPrintable(id));
            QVERIFY(r->y() > lastY);
            lastY = r->y();
        }
        // The amount stands above the name on the row, while the accessible name checked below
        // gives the name first.
        QCOMPARE(labelsTopDown(row(section, "supporter")), (QStringList{"$3 / month", "Supporter"}));
        QCOMPARE(labelsTopDown(row(section, "dedicated-supporter")),
                 (QStringList{"$5 / month", "Dedicated Supporter"}));
        QCOMPARE(labelsTopDown(row(section, "sustaining-supporter")),
                 (QStringList{"$20 / month", "Sustaining Supporter"}));
        QCOMPARE(row(section, "supporter")->accessibleName(), QStringLiteral("Supporter, $3 / month"));
        QCOMPARE(row(section, "sustaining-supporter")->accessibleName(),
                 QStringLiteral("Sustaining Supporter, $20 / month"));
    }

    // Anywhere on a row opens its page: the text, the gap before the arrow, the arrow.
    void rowOpensItsPageFromAnywhere_data() {
        QTest::addColumn<int>("tier");
        QTest::addColumn<double>("across");  // share of the row's width
        // Three tiers at three points make nine rows. On a row 200 wide the points fall at x 10,
        // 120 and 196.
        for (int tier = 0; tier < 3; ++tier) {
            QTest::addRow("tier %d text", tier) << tier << 0.05;
            QTest::addRow("tier %d gap", tier) << tier << 0.6;
            QTest::addRow("tier %d arrow", tier) << tier << 0.98;
        }
    }
    void rowOpensItsPageFromAnywhere() {
        QFETCH(int, tier);
        QFETCH(double, across);
        VelmoraTipJarSettingsSection section;
        QList<QUrl> opened;
        int tipRequests = 0;
        // Both callbacks record, so a membership row that asked for the tip sheet by mistake would
        // be noticed.
        section.openURL = [&](const QUrl& u) { opened.append(u); };
        section.onShowOneTimeTip = [&] { ++tipRequests; };
        section.setFixedWidth(288);
        section.show();
        const Membership& m = VelmoraTipJar::memberships()[tier];
        QAbstractButton* r = row(section, m.id);
        // Click whatever the pointer is over there, as the window system would.
        const QPoint inSection = r->mapTo(&section, QPoint(int(r->width() * across), r->height() / 2));
        // Finds the innermost child at that point, which may be a label lying on the row. Such a
        // child must let the click through to the row. Clicking the row directly would not show
        // that.
        QWidget* hit = section.childAt(inSection);
        QVERIFY(hit);
        // The point is converted to the coordinates of the widget that was hit, since mouseClick()
        // expects them relative to its target.
        QTest::mouseClick(hit, Qt::LeftButton, {}, hit->mapFrom(&section, inSection));
        // The whole list is compared, so a click that opened the page twice fails as well.
        QCOMPARE(opened, QList<QUrl>{m.url});
        QCOMPARE(tipRequests, 0);
    }

    // With the tip sheet installed the row asks for it; without, it is a link to the tip page.
    void oneTimeTip_data() {
        QTest::addColumn<bool>("opensInApp");
        QTest::newRow("sheet installed") << true;
        QTest::newRow("no sheet") << false;
    }
    void oneTimeTip() {
        QFETCH(bool, opensInApp);
        // The third argument chooses between asking for the sheet and opening the link.
        VelmoraTipJarSettingsSection section(nullptr, SupportConfig::standard(), opensInApp);
        QList<QUrl> opened;
        int tipRequests = 0;
        section.openURL = [&](const QUrl& u) { opened.append(u); };
        section.onShowOneTimeTip = [&] { ++tipRequests; };
        section.setFixedWidth(288);
        section.show();
        QAbstractButton* r = row(section, "one-time-tip");
        // Clicks 4 pixels inside the right edge, halfway down, so the far end of the row has to
        // respond too.
        QTest::mouseClick(r, Qt::LeftButton, {}, QPoint(r->width() - 4, r->height() / 2));
        if (opensInApp) {
            // Each branch also checks that the other callback stayed silent, so the row must do
            // one thing and not both.
            QCOMPARE(tipRequests, 1);
            QVERIFY(opened.isEmpty());
            QCOMPARE(r->accessibleName(), QStringLiteral("One-time tip, opens in the app"));
            QCOMPARE(labelsTopDown(r), (QStringList{"One-time tip", "Opens in the app"}));
        } else {
            QCOMPARE(tipRequests, 0);
            QCOMPARE(opened, QList<QUrl>{VelmoraTipJar::tipPageURL()});
            QCOMPARE(r->accessibleName(), QStringLiteral("One-time tip, opens in your browser"));
        }
    }

    // The rows are reachable from the keyboard.
    void keyboard() {
        VelmoraTipJarSettingsSection section;
        QList<QUrl> opened;
        section.openURL = [&](const QUrl& u) { opened.append(u); };
        section.show();
        QAbstractButton* r = row(section, "dedicated-supporter");
        // StrongFocus accepts focus by Tab as well as by click. It is checked on its own because
        // keyClick() sends the key straight to the row, whether or not Tab could get there.
        QCOMPARE(r->focusPolicy(), Qt::StrongFocus);
        QTest::keyClick(r, Qt::Key_Space);
        // Index 1 is "dedicated-supporter", in the order that tiers() fixes.
        QCOMPARE(opened, QList<QUrl>{VelmoraTipJar::memberships()[1].url});
    }
};

QTEST_MAIN(TestTipJar)
#include "test_tip_jar.moc"
