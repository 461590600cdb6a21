#include "LocalHttpServer.h"
#include "support/OneTimeTipWindowCard.h"
#include "support/SupportConfig.h"
#include "support/TipPageProcess.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>
#include <csignal>
#include <memory>
#include <unistd.h>

namespace {

// The command names of every process below this one.
QStringList descendants() {
    QHash<qint64, qint64> parentOf;
    QHash<qint64, QString> nameOf;
    for (const QString& entry : QDir(QStringLiteral("/proc")).entryList(QDir::Dirs)) {
        bool ok = false;
        const qint64 pid = entry.toLongLong(&ok);
        if (!ok)
            continue;
        QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
        if (!stat.open(QIODevice::ReadOnly))
            continue;
        const QByteArray text = stat.readAll();
        const qsizetype open = text.indexOf('('), close = text.lastIndexOf(')');
        if (open < 0 || close < 0)
            continue;
        nameOf.insert(pid, QString::fromUtf8(text.mid(open + 1, close - open - 1)));
        parentOf.insert(pid, text.mid(close + 2).split(' ').value(1).toLongLong());
    }
    QStringList out;
    for (auto it = parentOf.begin(); it != parentOf.end(); ++it) {
        for (qint64 p = it.value(); p > 1; p = parentOf.value(p, 0))
            if (p == getpid()) {
                out.append(nameOf.value(it.key()));
                break;
            }
    }
    return out;
}

bool webEngineRunning() {
    const QStringList names = descendants();
    return std::any_of(names.begin(), names.end(), [](const QString& n) {
        return n.startsWith(QLatin1String("QtWebEngine")) || n.startsWith(QLatin1String("velmora-tip"));
    });
}

QString run(const QString& program, const QStringList& args) {
    QProcess p;
    p.start(program, args);
    p.waitForFinished(5000);
    return QString::fromUtf8(p.readAllStandardOutput());
}

// The managed windows titled "One-time tip", as X window ids.
QStringList tipWindows() {
    QStringList out;
    for (const QString& line : run(QStringLiteral("wmctrl"), {QStringLiteral("-l")}).split(QLatin1Char('\n')))
        if (line.endsWith(QLatin1String("One-time tip")))
            out.append(line.section(QLatin1Char(' '), 0, 0));
    return out;
}

}  // namespace

class TestTipPageProcess : public QObject {
    Q_OBJECT

    LocalHttpServer server_;
    SupportConfig config_ = SupportConfig::standard();
    QList<QUrl> opened_;
    std::unique_ptr<QWidget> window_;
    OneTimeTipWindowCard* card_ = nullptr;
    int dismissed_ = 0;

    void openCard() {
        window_ = std::make_unique<QWidget>();
        window_->resize(380, 520);
        card_ = new OneTimeTipWindowCard(window_.get(), config_, [this](const QUrl& u) { opened_.append(u); });
        card_->process()->setHelper(QStringLiteral(TIP_PAGE_HELPER));
        card_->dismiss = [this] { ++dismissed_; };
        window_->show();
    }

private slots:
    void initTestCase() {
        config_.tipService = QUrl(QStringLiteral("http://127.0.0.1:%1").arg(server_.port()));
        server_.pages.insert("/brisklet/",
                             QStringLiteral("<!doctype html><body style=\"margin:0\">"
                                            "<a href=\"http://localhost:%1/clicked\" style=\"display:block;"
                                            "width:100vw;height:100vh\">a link</a>"
                                            "<iframe src=\"http://localhost:%1/frame\"></iframe></body>")
                                 .arg(server_.port())
                                 .toUtf8());
    }

    void cleanup() {
        window_.reset();
        opened_.clear();
        dismissed_ = 0;
        QTRY_VERIFY_WITH_TIMEOUT(!webEngineRunning(), 30000);
    }

    // Nothing of the web engine runs before the sheet opens; it runs while the sheet is open,
    // over the main window; "Done" closes it and every process of it ends.
    void opensAndCloses() {
        QVERIFY(!webEngineRunning());
        openCard();
        QTRY_VERIFY_WITH_TIMEOUT(server_.reached("/brisklet/"), 30000);
        QVERIFY(webEngineRunning());
        QTRY_COMPARE_WITH_TIMEOUT(tipWindows().size(), 1, 30000);
        // The frame on another host is refused and opens nothing; a link the user clicks goes
        // to the browser, through the program's opener.
        QTest::qWait(1000);
        QVERIFY(!server_.reached("/frame"));
        QCOMPARE(opened_, QList<QUrl>{});
        // Below the sheet's header, on the page's link (the lower part of the page).
        const QString geometry = run(QStringLiteral("xdotool"), {QStringLiteral("getwindowgeometry"),
                                                                 QStringLiteral("--shell"), tipWindows().first()});
        const int height = geometry.section(QStringLiteral("HEIGHT="), 1).section(QLatin1Char('\n'), 0, 0).toInt();
        QVERIFY2(height > 200, qPrintable(geometry));
        run(QStringLiteral("xdotool"),
            {QStringLiteral("mousemove"), QStringLiteral("--window"), tipWindows().first(), QStringLiteral("60"),
             QString::number(height * 3 / 4), QStringLiteral("click"), QStringLiteral("1")});
        QTRY_COMPARE_WITH_TIMEOUT(
            opened_, QList<QUrl>{QUrl(QStringLiteral("http://localhost:%1/clicked").arg(server_.port()))}, 30000);
        QVERIFY(!server_.reached("/clicked"));

        const QString transient = run(
            QStringLiteral("xprop"), {QStringLiteral("-id"), tipWindows().first(), QStringLiteral("WM_TRANSIENT_FOR")});
        QVERIFY2(transient.contains(QString::number(window_->winId(), 16)),
                 qPrintable(transient.trimmed() + QStringLiteral(" ours: %1").arg(window_->winId(), 0, 16)));

        auto* done = card_->findChild<QAbstractButton*>();
        QVERIFY(done);
        done->click();
        QTRY_COMPARE_WITH_TIMEOUT(dismissed_, 1, 30000);
        QTRY_VERIFY_WITH_TIMEOUT(!webEngineRunning(), 30000);
        QVERIFY(tipWindows().isEmpty());
    }

    // Closing the sheet's own window ends it the same way.
    void closingItsWindow() {
        openCard();
        QTRY_COMPARE_WITH_TIMEOUT(tipWindows().size(), 1, 30000);
        run(QStringLiteral("wmctrl"), {QStringLiteral("-c"), QStringLiteral("One-time tip")});
        QTRY_COMPARE_WITH_TIMEOUT(dismissed_, 1, 30000);
        QTRY_VERIFY_WITH_TIMEOUT(!webEngineRunning(), 30000);
    }

    // Each opening loads the page afresh.
    void reopening() {
        const int before = server_.count("/brisklet/?hidefeed=true&widget=true&embed=true&preview=true");
        for (int i = 0; i < 2; ++i) {
            openCard();
            QTRY_COMPARE_WITH_TIMEOUT(server_.count("/brisklet/?hidefeed=true&widget=true&embed=true&preview=true"),
                                      before + i + 1, 30000);
            window_.reset();  // the program closing the card ends the sheet too
            QTRY_VERIFY_WITH_TIMEOUT(!webEngineRunning(), 30000);
        }
    }

    // The helper shows outside content: of what it asks the program to open, only web
    // addresses reach the browser.
    void onlyWebAddressesPassOn() {
        QTemporaryDir dir;
        const QString script = dir.filePath(QStringLiteral("helper.sh"));
        QFile file(script);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("#!/bin/sh\n"
                   "printf 'open https://example.com/a\\n'\n"
                   "printf 'open file:///etc/passwd\\nopen javascript:alert(1)\\nopen someapp://x\\n'\n"
                   "printf 'open HTTP://Example.com/b\\nopen not a url\\ngarbage\\nopen http://exa'\n"
                   "printf 'mple.com/split\\n'\n");
        file.close();
        file.setPermissions(file.permissions() | QFile::ExeOwner);
        TipPageProcess process(config_, [this](const QUrl& u) { opened_.append(u); });
        process.setHelper(script);
        bool finished = false;
        QObject::connect(&process, &TipPageProcess::finished, [&] { finished = true; });
        QVERIFY(process.start());
        QTRY_VERIFY(finished);
        QCOMPARE(opened_, (QList<QUrl>{QUrl("https://example.com/a"), QUrl("http://example.com/b"),
                                       QUrl("http://example.com/split")}));
    }

    // A helper that cannot run is told by the process's signals, not waited for: the tip page
    // goes to the default browser and the sheet counts as finished.
    void helperThatCannotRun() {
        QTemporaryDir dir;
        QFile file(dir.filePath(QStringLiteral("not-a-program")));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.close();
        TipPageProcess process(config_, [this](const QUrl& u) { opened_.append(u); });
        process.setHelper(file.fileName());
        bool finished = false;
        QObject::connect(&process, &TipPageProcess::finished, [&] { finished = true; });
        QVERIFY(process.start());
        QVERIFY(opened_.isEmpty());
        QTRY_VERIFY(finished);
        QCOMPARE(opened_.size(), 1);
        QCOMPARE(opened_.first().path(), QStringLiteral("/brisklet/"));
    }

    // Going away never waits for the helper: one that lingers is left to end, and ended once its
    // grace time is over.
    void goingAwayDoesNotWaitForTheHelper() {
        QTemporaryDir dir;
        const QString script = dir.filePath(QStringLiteral("lingers.sh"));
        QFile file(script);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("#!/bin/sh\nexec sleep 60\n");  // deaf to its input closing
        file.close();
        file.setPermissions(file.permissions() | QFile::ExeOwner);
        auto process = std::make_unique<TipPageProcess>(config_, [this](const QUrl& u) { opened_.append(u); });
        process->setHelper(script);
        QVERIFY(process->start());
        QTRY_VERIFY(process->processId() > 0);
        const pid_t pid = pid_t(process->processId());
        QTest::qWait(200);  // it runs sleep now
        process.reset();
        QCOMPARE(::kill(pid, 0), 0);  // still there: nobody waited for it
        QTRY_VERIFY_WITH_TIMEOUT(::kill(pid, 0) != 0, TipPageProcess::stopGraceMs + 5000);
    }

    // Without the sheet program the tip page goes to the default browser and the card leaves.
    void noHelper() {
        window_ = std::make_unique<QWidget>();
        card_ = new OneTimeTipWindowCard(window_.get(), config_, [this](const QUrl& u) { opened_.append(u); });
        card_->process()->setHelper(QString());
        card_->dismiss = [this] { ++dismissed_; };
        window_->show();
        QTRY_COMPARE(dismissed_, 1);
        QCOMPARE(opened_.size(), 1);
        QCOMPARE(opened_.first().path(), QStringLiteral("/brisklet/"));
    }
};

QTEST_MAIN(TestTipPageProcess)
#include "test_tip_page_process.moc"
