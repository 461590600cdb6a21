// The real program on a real X server: a Guard stored on hides the guarded application's windows
// as the program starts, new windows as they appear, and applications installed while it runs.
#include "Probe.h"
#include "TestClient.h"

#include "state/AppGroupStore.h"
#include "state/SharedState.h"

#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

namespace {

bool writeFile(const QString& path, const QByteArray& bytes) {
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

QByteArray desktopEntry(const QByteArray& name, const QByteArray& wmClass) {
    return "[Desktop Entry]\nType=Application\nName=" + name + "\nExec=" + name.toLower()
           + "\nStartupWMClass=" + wmClass + "\n";
}

} // namespace

class TestProgramGuard : public QObject {
    Q_OBJECT
private slots:
    void init() {
        QVERIFY(probe_.ok());
        QVERIFY(data_.isValid());
        // The program's applications: only what this test installs.
        qputenv("XDG_DATA_DIRS", QFile::encodeName(data_.path()));
        QVERIFY(writeFile(applications() + QStringLiteral("/org.example.Secret.desktop"),
                          desktopEntry("Secret", "SecretApp")));
        QVERIFY(writeFile(applications() + QStringLiteral("/org.example.Other.desktop"),
                          desktopEntry("Other", "OtherApp")));
    }

    void cleanup() {
        if (program_) {
            program_->kill();
            program_->waitForFinished(5000);
        }
        program_.reset();
        clients_.clear();
    }

    void guardStoredOnHidesAtStartAndOnAppearance() {
        storeGuarding({QStringLiteral("org.example.Secret")});
        auto secret = startClient({"--class", "SecretApp", "--windows", "2"});
        auto other = startClient({"--class", "OtherApp"});
        QVERIFY(secret && other);

        startProgram();
        for (xcb_window_t w : secret->windows)
            QTRY_VERIFY(probe_.iconic(w));

        const xcb_window_t late = secret->openWindow();
        QVERIFY(late);
        QTRY_VERIFY(probe_.iconic(late));
        QVERIFY(probe_.normal(other->windows.first()));
    }

    void applicationInstalledWhileRunningIsGuarded() {
        storeGuarding({QStringLiteral("org.example.Fresh")});
        auto fresh = startClient({"--class", "FreshApp"});
        QVERIFY(fresh);
        startProgram();
        // Nothing installed under that identifier yet: the window is nobody's.
        QTest::qWait(500);
        QVERIFY(probe_.normal(fresh->windows.first()));

        QVERIFY(writeFile(applications() + QStringLiteral("/org.example.Fresh.desktop"),
                          desktopEntry("Fresh", "FreshApp")));
        QTRY_VERIFY_WITH_TIMEOUT(probe_.iconic(fresh->windows.first()), 10000);
    }

private:
    QString applications() const { return data_.path() + QStringLiteral("/applications"); }

    void storeGuarding(const QStringList& ids) {
        SharedState record;
        record.guardEnabled = true;
        record.guardedBundleIDs = ids;
        QVERIFY(writeFile(QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) + QLatin1Char('/')
                              + AppGroupStore::suiteName + QLatin1Char('/') + AppGroupStore::stateKey,
                          encodeSharedState(record)));
    }

    TestClient* startClient(const QStringList& args) {
        clients_.push_back(TestClient::start(args));
        return clients_.back().get();
    }

    void startProgram() {
        program_ = std::make_unique<QProcess>();
        program_->setProcessChannelMode(QProcess::ForwardedChannels);
        program_->start(QStringLiteral(VELMORA_PATH), {});
        QVERIFY(program_->waitForStarted(5000));
    }

    Probe probe_;
    QTemporaryDir data_;
    std::unique_ptr<QProcess> program_;
    std::vector<std::unique_ptr<TestClient>> clients_;
};

QTEST_GUILESS_MAIN(TestProgramGuard)
#include "test_program_guard.moc"
