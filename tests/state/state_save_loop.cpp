// Saves the loop records over and over into the suite folder given, until killed.
#include "SaveLoopRecords.h"
#include "files/DirectoryDefaultsSuite.h"
#include "state/AppGroupStore.h"

#include <QCoreApplication>
#include <cstdio>

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    if (argc != 2)
        return 2;
    AppGroupStore store(DirectoryDefaultsSuite::open(QString::fromLocal8Bit(argv[1])), nullptr);
    const QList<SharedState> records = saveLoopRecords();
    store.save(records.first());
    std::puts("started");
    std::fflush(stdout);
    for (qsizetype i = 1;; ++i)
        store.save(records.at(i % records.size()));
}
