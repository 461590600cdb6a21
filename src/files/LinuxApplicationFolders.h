#pragma once

#include "platform/ApplicationFolders.h"

// Application folders per the XDG base directories: applications/ under $XDG_DATA_HOME
// (default ~/.local/share), then under each $XDG_DATA_DIRS entry in order (default
// /usr/local/share:/usr/share). The environment is read at every call.
class LinuxApplicationFolders final : public ApplicationFolders {
public:
    QStringList folders() const override;
    QList<Entry> entries(const QString& folder) const override;
    Kind kind(const QString& path) const override;
    std::optional<QByteArray> read(const QString& path, qsizetype maxBytes) const override;
    std::optional<FolderIdentity> folderIdentity(const QString& path) const override;
    QStringList currentDesktops() const override;
    QString messagesLocale() const override;
    bool isExecutableProgram(const QString& program) const override;
};
