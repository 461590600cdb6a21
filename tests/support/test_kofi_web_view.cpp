#include "LocalHttpServer.h"
#include "support/SupportConfig.h"
#include "support/VelmoraTipJar.h"
#include "support/web/VelmoraKoFiWidgetWebView.h"
#include "support/web/VelmoraOneTimeTipSheet.h"

#include <QApplication>
#include <QDirIterator>
#include <QWebEnginePage>
#include <QWebEngineProfile>
#include <QtTest>
#include <memory>

namespace {

// Looks through all widgets of the application, hidden and parentless ones included, so a view
// that outlives its sheet is still counted.
int webViewsAlive() {
    int n = 0;
    // The comparison adds 1 for a web view and 0 for any other widget.
    for (QWidget* w : QApplication::allWidgets())
        n += qobject_cast<QWebEngineView*>(w) != nullptr;
    return n;
}

// Turns the asynchronous script call into a blocking one by running the event loop until the
// callback has fired. The value is that of the script's last expression. A promise is not waited
// for, so asynchronous results have to be stored on the page and polled.
QVariant evaluate(QWebEnginePage* page, const QString& script) {
    QVariant result;
    bool done = false;
    page->runJavaScript(script, [&](const QVariant& v) {
        result = v;
        done = true;
    });
    // The text is not empty, so permissionsRefused() stops polling on it and then fails its
    // comparison with a readable reason.
    if (!QTest::qWaitFor([&] { return done; }, 10000))
        return QStringLiteral("<no answer>");
    return result;
}

}  // namespace

class TestKoFiWebView : public QObject {
    Q_OBJECT

    LocalHttpServer server_;
    // initTestCase() redirects tipService to the local server, which has to happen before any
    // sheet is opened.
    SupportConfig config_ = SupportConfig::standard();
    // Stands in for the browser: the callbacks given to the views append here and open nothing.
    QList<QUrl> opened_;
    // Declared after the configuration, the server and opened_, so it is destroyed before them and
    // its callback cannot run on a dead list.
    std::unique_ptr<VelmoraOneTimeTipSheet> sheet_;
    // Path and query in the form the server logs them, as count() compares the whole target.
    QByteArray tipTarget_ = "/brisklet/?hidefeed=true&widget=true&embed=true&preview=true";

    QString other(const char* path) const {
        return QStringLiteral("http://localhost:%1%2").arg(server_.port()).arg(QLatin1String(path));
    }

    // Opens the sheet and waits until its page (and its frames) finished loading.
    QWebEnginePage* openSheet() {
        sheet_ = std::make_unique<VelmoraOneTimeTipSheet>(config_, [this](const QUrl& u) { opened_.append(u); });
        sheet_->resize(560, 720);
        sheet_->show();
        // The view exists only while the sheet is shown, so it is asked for after show().
        if (!sheet_->webView())
            return nullptr;
        QWebEnginePage* page = sheet_->webView()->page();
        QSignalSpy finished(page, &QWebEnginePage::loadFinished);
        // The signal's first argument tells whether the load succeeded. A timeout and a failed
        // load both give nullptr, which the tests check before using the page.
        if (!finished.wait(30000) || !finished.first().first().toBool())
            return nullptr;
        return page;
    }

    // A click as the user makes it: a mouse press and release over the element.
    void click(QWebEnginePage* page, const char* id) {
        // The centre of the element in viewport coordinates, which match widget coordinates while
        // the page is neither zoomed nor scrolled. An element at left 8, top 10, 40 wide and 18
        // high gives (28, 19).
        const QVariantList box =
            evaluate(page, QStringLiteral("(() => { const r = document.getElementById('%1').getBoundingClientRect(); "
                                          "return [r.left + r.width / 2, r.top + r.height / 2]; })()")
                               .arg(QLatin1String(id)))
                .toList();
        // The focus proxy is the inner widget that takes input for the page. A mouse event sent to
        // the view itself would not reach the link.
        QWidget* target = sheet_->webView()->focusProxy();
        // A failure here returns from click() only. The calling test is marked as failed but runs
        // on.
        QVERIFY(target && box.size() == 2);
        QTest::mouseClick(target, Qt::LeftButton, {}, QPoint(int(box[0].toDouble()), int(box[1].toDouble())));
    }

private slots:
    void initTestCase() {
        // A fake camera and microphone, so the page's requests for them reach the permission
        // question instead of failing for want of a device. Read when the engine first starts.
        qputenv("QTWEBENGINE_CHROMIUM_FLAGS", "--use-fake-device-for-media-stream");
        // The server picked its port when it was constructed, so the address is known only at run
        // time.
        config_.tipService = QUrl(QStringLiteral("http://127.0.0.1:%1").arg(server_.port()));
        server_.pages.insert("/brisklet/", QStringLiteral(R"(<!doctype html><html><body>
            <a id="same" href="/same">same</a>
            <a id="other" href="%1">other</a>
            <a id="blank-same" target="_blank" href="/blank-same">blank same</a>
            <a id="blank-other" target="_blank" href="%2">blank other</a>
            <iframe src="/inner"></iframe>
            <iframe src="%3"></iframe>
            </body></html>)")
                                               .arg(other("/other"), other("/blank-other"), other("/frame"))
                                               .toUtf8());
        for (const char* path : {"/same", "/blank-same", "/inner", "/other", "/blank-other", "/frame"})
            server_.pages.insert(path, QByteArray("<!doctype html><p>") + path);
        server_.hanging.append("/hang");

        const QString away = other("/away");
        // Fills %1 and %2 in one go and leaves %3 for the caller's own arg(away). A script has to
        // have its address filled in before it is passed, since a %1 left inside it would be taken
        // by that later arg() in place of %3.
        const auto page = [](const QString& head, const QString& script) {
            return QStringLiteral("<!doctype html><html><head>%1</head><body><a id=\"away\" href=\"%3\">away</a>"
                                  "<script>%2</script></body></html>")
                .arg(head, script);
        };
        // The mark is set in the same script, right after the attempt. Assigning a location does
        // not stop the running script, so the mark is reached either way.
        server_.pages.insert(
            "/by-location",
            page({}, QStringLiteral("location.href = '%1'; window.tried = true;").arg(away)).arg(away).toUtf8());
        server_.pages.insert(
            "/by-replace",
            page({}, QStringLiteral("location.replace('%1'); window.tried = true;").arg(away)).arg(away).toUtf8());
        // A refresh runs no script that could set the mark, so a timer sets it 300 ms later, when
        // the refresh with its delay of 0 is already due.
        server_.pages.insert("/by-refresh",
                             page(QStringLiteral("<meta http-equiv=\"refresh\" content=\"0; url=%1\">").arg(away),
                                  QStringLiteral("setTimeout(() => window.tried = true, 300);"))
                                 .arg(away)
                                 .toUtf8());
        // Waits 200 ms after the load event, so the attempt comes from a page that has settled.
        server_.pages.insert("/by-timer",
                             page({}, QStringLiteral("window.onload = () => setTimeout(() => { location.assign('%1'); "
                                                     "window.tried = true; }, 200);")
                                          .arg(away))
                                 .arg(away)
                                 .toUtf8());
        server_.pages.insert(
            "/by-window",
            page({}, QStringLiteral("window.open('%1'); window.tried = true;").arg(away)).arg(away).toUtf8());
        // A click() made by script carries no user gesture, unlike the mouse events sent by
        // click() in this class.
        server_.pages.insert("/by-click",
                             page({}, QStringLiteral("window.onload = () => { document.getElementById('away').click(); "
                                                     "window.tried = true; };"))
                                 .arg(away)
                                 .toUtf8());
        server_.pages.insert("/away", "<!doctype html><p>away");
    }

    // Runs after each test, failed ones included. The sheet goes first because its callback writes
    // to opened_.
    void cleanup() {
        sheet_.reset();
        opened_.clear();
    }

    // The page loads from the service; an embedded frame on the same host loads inside it, one
    // on another host is refused there and opens nothing: nobody clicked anything.
    void firstLoad() {
        QWebEnginePage* page = openSheet();
        QVERIFY(page);
        // The log is not cleared between tests, so a count of 1 holds only while this is the first
        // test to open the sheet. Qt Test runs the slots in the order they are declared.
        QCOMPARE(server_.count(tipTarget_), 1);
        QVERIFY(page->profile()->isOffTheRecord());
        // The frame on the allowed host shows that frames are being loaded at all. Only then does
        // the silence about "/frame" mean anything.
        QTRY_VERIFY(server_.reached("/inner"));
        QTest::qWait(300);
        QVERIFY(!server_.reached("/frame"));
        QCOMPARE(opened_, QList<QUrl>{});
    }

    // A page on the allowed host that tries to leave by itself (a script, a refresh, a timer, a
    // window of its own) stays where it is, and nothing reaches the browser.
    void leavingWithoutAClickIsBlocked_data() {
        QTest::addColumn<QByteArray>("path");
        QTest::newRow("script sets the location") << QByteArray("/by-location");
        QTest::newRow("script replaces the location") << QByteArray("/by-replace");
        QTest::newRow("refresh") << QByteArray("/by-refresh");
        QTest::newRow("timer after the load") << QByteArray("/by-timer");
        QTest::newRow("script opens a window") << QByteArray("/by-window");
        QTest::newRow("script clicks a link") << QByteArray("/by-click");
    }
    void leavingWithoutAClickIsBlocked() {
        QFETCH(QByteArray, path);
        const QUrl page(QStringLiteral("http://127.0.0.1:%1%2").arg(server_.port()).arg(QString::fromLatin1(path)));
        // Built without the sheet, on the same host as config_.tipService, so the page itself is
        // allowed and only its attempt to leave is in question.
        VelmoraKoFiWidgetWebView view(page, config_, [this](const QUrl& u) { opened_.append(u); });
        view.resize(400, 300);
        view.show();
        QSignalSpy finished(view.page(), &QWebEnginePage::loadFinished);
        QVERIFY(finished.wait(30000));
        // Each page marks when it has made its attempt; what it asked for would be on its way.
        QVERIFY(QTest::qWaitFor([&] { return evaluate(view.page(), QStringLiteral("window.tried === true")).toBool(); },
                                10000));
        // Gives a request or a callback already under way time to arrive before its absence is
        // checked.
        QTest::qWait(500);
        QCOMPARE(opened_, QList<QUrl>{});
        // All rows aim at "/away" and share the log, so a request let through in one row also
        // fails the rows after it.
        QVERIFY(!server_.reached("/away"));
        QCOMPARE(view.page()->url().path(), QString::fromLatin1(path));
    }

    // Each row fills exactly one of the last two columns, and links() picks its branch by which
    // one is empty.
    void links_data() {
        QTest::addColumn<QString>("id");
        QTest::addColumn<QString>("loadsInView");  // path, or empty
        QTest::addColumn<QString>("opensInBrowser");
        QTest::newRow("same host") << "same"
                                   << "/same"
                                   << "";
        QTest::newRow("other host") << "other"
                                    << ""
                                    << "/other";
        QTest::newRow("new window, same host") << "blank-same"
                                               << "/blank-same"
                                               << "";
        QTest::newRow("new window, other host") << "blank-other"
                                                << ""
                                                << "/blank-other";
    }
    void links() {
        QFETCH(QString, id);
        QFETCH(QString, loadsInView);
        QFETCH(QString, opensInBrowser);
        QWebEnginePage* page = openSheet();
        QVERIFY(page);
        // Taken before the click, so that any extra window the click brings up shows as a
        // difference at the end.
        const int topLevels = QApplication::topLevelWidgets().size();
        opened_.clear();

        // The temporary byte array lives until the end of this statement, so the pointer stays
        // valid for the whole call.
        click(page, id.toLatin1().constData());
        if (!loadsInView.isEmpty()) {
            QTRY_COMPARE_WITH_TIMEOUT(page->url().path(), loadsInView, 10000);
            QVERIFY(opened_.isEmpty());
        } else {
            const QUrl expected(other(opensInBrowser.toLatin1().constData()));
            QTRY_COMPARE_WITH_TIMEOUT(opened_, QList<QUrl>{expected}, 10000);
            QTest::qWait(300);
            // The callback only records the address, so a request for it in the log could only
            // have come from the view.
            QVERIFY(!server_.reached(opensInBrowser.toLatin1()));
            QCOMPARE(page->url().path(), QStringLiteral("/brisklet/"));
        }
        QCOMPARE(webViewsAlive(), 1);
        QCOMPARE(QApplication::topLevelWidgets().size(), topLevels);
        // A page created for a new window and parented to this one would be found here if it were
        // left over.
        QCOMPARE(page->findChildren<QWebEnginePage*>().size(), 0);
    }

    // Each opening makes its own page and loads it afresh; closing leaves no page behind.
    void reopening() {
        // Earlier tests have already loaded the tip page, so the check is made against this
        // starting count. If it is 5, the two openings below must bring it to 7.
        const int before = server_.count(tipTarget_);
        QVERIFY(openSheet());
        QPointer<QWebEngineView> first = sheet_->webView();
        sheet_->hide();
        QVERIFY(!sheet_->webView());
        // No event loop has run since hide(), so the view must be deleted at once. With
        // deleteLater() it would still be alive here.
        QVERIFY(first.isNull());
        QCOMPARE(webViewsAlive(), 0);
        sheet_->show();
        QVERIFY(sheet_->webView());
        QSignalSpy finished(sheet_->webView()->page(), &QWebEnginePage::loadFinished);
        QVERIFY(finished.wait(30000));
        QCOMPARE(server_.count(tipTarget_), before + 2);
    }

    // What the page asks of the desktop is refused.
    void permissionsRefused_data() {
        QTest::addColumn<QString>("request");
        QTest::addColumn<QString>("expected");
        QTest::newRow("notifications") << "Notification.requestPermission().then(p => report(p))"
                                       << "denied";
        // Code 1 is the standard "permission denied". Codes 2 and 3, position unavailable and
        // timeout, would mean that the request failed for another reason.
        QTest::newRow("location")
            << "navigator.geolocation.getCurrentPosition(() => report('granted'), e => report('error ' + e.code))"
            << "error 1";
        // Without a device the error would be NotFoundError, which says nothing about permission.
        // The fake devices set up in initTestCase() rule that out.
        QTest::newRow("camera") << "navigator.mediaDevices.getUserMedia({video: true})"
                                   ".then(() => report('granted'), e => report(e.name))"
                                << "NotAllowedError";
        QTest::newRow("microphone") << "navigator.mediaDevices.getUserMedia({audio: true})"
                                       ".then(() => report('granted'), e => report(e.name))"
                                    << "NotAllowedError";
        QTest::newRow("screen capture") << "navigator.mediaDevices.getDisplayMedia({video: true})"
                                           ".then(() => report('granted'), e => report(e.name))"
                                        << "NotAllowedError";
        QTest::newRow("clipboard")
            << "navigator.clipboard.readText().then(() => report('granted'), e => report(e.name))"
            << "NotAllowedError";
    }
    void permissionsRefused() {
        QFETCH(QString, request);
        QFETCH(QString, expected);
        QWebEnginePage* page = openSheet();
        QVERIFY(page);
        // The outcome is kept on the page as text because it arrives after this script has
        // returned. The catch also reports a call that throws straight away, such as one on an
        // interface that does not exist.
        evaluate(page, QStringLiteral("window.result = null; function report(r) { window.result = String(r); }; "
                                      "try { %1; } catch (e) { report(e.name); } true")
                           .arg(request));
        QString result;
        QVERIFY(QTest::qWaitFor(
            [&] {
                // While window.result is null the text is empty, so polling goes on until report()
                // has run.
                result = evaluate(page, QStringLiteral("window.result")).toString();
                return !result.isEmpty();
            },
            10000));
        QCOMPARE(result, expected);
    }

    // A load that gets no answer is given up after the request timeout.
    void timeout() {
        const QUrl hang(QStringLiteral("http://127.0.0.1:%1/hang").arg(server_.port()));
        // The last argument is the request timeout, 500 ms here, so the view gives up long before
        // the 10 seconds allowed below.
        VelmoraKoFiWidgetWebView view(
            hang, config_, [this](const QUrl& u) { opened_.append(u); }, nullptr, 500);
        view.show();
        QSignalSpy finished(view.page(), &QWebEnginePage::loadFinished);
        QVERIFY(finished.wait(10000));
        QCOMPARE(finished.first().first().toBool(), false);
        // The request did arrive, so the load failed for want of an answer and not because the
        // address was refused.
        QVERIFY(server_.reached("/hang"));
    }

    // Off the record: no cookies, cache or storage of the page land in the user's folders.
    void nothingWrittenToDisk() {
        QWebEnginePage* page = openSheet();
        QVERIFY(page);
        // With max-age the cookie is persistent. A session cookie would not be expected on disk
        // even with an ordinary profile.
        evaluate(page, QStringLiteral("document.cookie = 'k=v; max-age=3600'; localStorage.setItem('k', 'v'); true"));
        sheet_.reset();
        QStringList written;
        for (const char* var : {"HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME", "XDG_CONFIG_HOME"}) {
            // QDir::Hidden is needed to see names that begin with a dot, such as ".cache" under
            // HOME.
            QDirIterator it(qEnvironmentVariable(var), QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot,
                            QDirIterator::Subdirectories);
            while (it.hasNext()) {
                const QString path = it.next();
                // Matched against the whole path and by case: "Cache" finds a folder of that name
                // but not ".cache" itself.
                if (path.contains(QLatin1String("QtWebEngine")) || path.contains(QLatin1String("Cookies"))
                    || path.contains(QLatin1String("Local Storage")) || path.contains(QLatin1String("Cache")))
                    written.append(path);
            }
        }
        QVERIFY2(written.isEmpty(), qPrintable(written.join(QLatin1Char('\n'))));
    }
};

QTEST_MAIN(TestKoFiWebView)
#include "test_kofi_web_view.moc"
