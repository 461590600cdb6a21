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

} // namespace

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
        server_.pages.insert("/brisklet/", QStringLiteral("<!doctype html><iframe src=\"http://localhost:%1/frame\">"
                                                          "</iframe>")
                                               .arg(server_.port())
                                               .toUtf8());
    }

    void cleanup() {
        window_.reset();
        opened_.clear();
        dismissed_ = 0;
        QTRY_VERIFY_WITH_TIMEOUT(!webEngineRunning(), 10000);
    }

    // Nothing of the web engine runs before the sheet opens; it runs while the sheet is open,
    // over the main window; "Done" closes it and every process of it ends.
    void opensAndCloses() {
        QVERIFY(!webEngineRunning());
        openCard();
        QTRY_VERIFY_WITH_TIMEOUT(server_.reached("/brisklet/"), 30000);
        QVERIFY(webEngineRunning());
        // What the page sends to the browser comes back to the program's opener.
        QTRY_COMPARE_WITH_TIMEOUT(opened_, QList<QUrl>{QUrl(QStringLiteral("http://localhost:%1/frame").arg(server_.port()))},
                                  10000);
        QVERIFY(!server_.reached("/frame"));

        QTRY_COMPARE_WITH_TIMEOUT(tipWindows().size(), 1, 10000);
        const QString transient =
            run(QStringLiteral("xprop"), {QStringLiteral("-id"), tipWindows().first(), QStringLiteral("WM_TRANSIENT_FOR")});
        QVERIFY2(transient.contains(QString::number(window_->winId(), 16)),
                 qPrintable(transient.trimmed() + QStringLiteral(" ours: %1").arg(window_->winId(), 0, 16)));

        auto* done = card_->findChild<QAbstractButton*>();
        QVERIFY(done);
        done->click();
        QTRY_COMPARE_WITH_TIMEOUT(dismissed_, 1, 10000);
        QTRY_VERIFY_WITH_TIMEOUT(!webEngineRunning(), 10000);
        QVERIFY(tipWindows().isEmpty());
    }

    // Closing the sheet's own window ends it the same way.
    void closingItsWindow() {
        openCard();
        QTRY_COMPARE_WITH_TIMEOUT(tipWindows().size(), 1, 30000);
        run(QStringLiteral("wmctrl"), {QStringLiteral("-c"), QStringLiteral("One-time tip")});
        QTRY_COMPARE_WITH_TIMEOUT(dismissed_, 1, 10000);
        QTRY_VERIFY_WITH_TIMEOUT(!webEngineRunning(), 10000);
    }

    // Each opening loads the page afresh.
    void reopening() {
        const int before = server_.count("/brisklet/?hidefeed=true&widget=true&embed=true&preview=true");
        for (int i = 0; i < 2; ++i) {
            openCard();
            QTRY_COMPARE_WITH_TIMEOUT(server_.count("/brisklet/?hidefeed=true&widget=true&embed=true&preview=true"),
                                      before + i + 1, 30000);
            window_.reset();  // the program closing the card ends the sheet too
            QTRY_VERIFY_WITH_TIMEOUT(!webEngineRunning(), 10000);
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
        process.onFinished = [&] { finished = true; };
        QVERIFY(process.start());
        QTRY_VERIFY(finished);
        QCOMPARE(opened_, (QList<QUrl>{QUrl("https://example.com/a"), QUrl("http://example.com/b"),
                                       QUrl("http://example.com/split")}));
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
