#pragma once

#include "catalog/AppIconLoader.h"
#include "catalog/ApplicationCatalog.h"
#include "catalog/FakeApplicationFolders.h"
#include "desktopfile/InstalledApplications.h"
#include "files/LinuxApplicationFolders.h"
#include "service/ServiceFixture.h"
#include "views/ContentView.h"

#include <QTemporaryDir>
#include <memory>

// A content view over a real service on fakes, and application folders in memory holding a
// few applications: "/sys1/applications/<id>.desktop" for each id given.
struct ViewsFixture {
    FakeApplicationFolders folders;
    // Icons are real files (an entry's Icon path), read as the program reads them.
    LinuxApplicationFolders iconFiles;
    AppIconLoader icons{iconFiles};
    ServiceFixture fx;
    std::unique_ptr<ContentView> view;

    explicit ViewsFixture(const SharedState& stored = {}) : fx(stored) {}

    VelmoraService& service() { return *fx.service; }

    void addApp(const QString& id, const QByteArray& name, const QString& folder = "/sys1/applications",
                const QByteArray& extra = {}) {
        folders.add(folder + '/' + id + ".desktop", appEntry(name, extra));
    }

    // What the program's background scan does: read the folders, hand the view the result.
    void rescan() { view->setCatalog(ApplicationCatalog(installedApplicationInfos(folders), &icons)); }

    ContentView& show() {
        fx.service->start();
        view = std::make_unique<ContentView>(*fx.service, folders);
        rescan();
        view->resize(380, 520);
        view->show();
        return *view;
    }
};
