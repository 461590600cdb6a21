#pragma once

#include "platform/Workspace.h"

#include <QString>
#include <QStringList>
#include <optional>

// What we know of our Shell extension in the running GNOME Shell, as the shell reports it
// (org.gnome.Shell.Extensions GetExtensionInfo) and as the user's extensions folder holds it.
struct GnomeExtensionFacts {
    // The shell's numbers: type 1 system-wide, 2 the user's; state 1 enabled, 2 disabled,
    // 3 error, 4 out of date, 6 initialised (found, never enabled).
    enum Type { System = 1, PerUser = 2 };
    enum State { Enabled = 1, Disabled = 2, Error = 3, OutOfDate = 4, Initialized = 6 };

    bool answering = false;     // our agent answers on the bus: windows can be hidden
    bool knownToShell = false;  // the shell found the extension when it started
    int type = 0;
    int state = 0;
    bool userCopyPresent = false;  // our files are in ~/.local/share/gnome-shell/extensions
    bool awaitingLogin = false;    // installed by this run; the shell picks it up at next login
    bool shellListed = true;       // our extension names the running shell's version as its own
};

// The step the main window offers: none while the agent answers; log out and back in once when
// our files are in place but the shell has not found them yet (it looks only when it starts);
// otherwise install (copy where needed, then enable), said to be for other versions of the shell
// where ours is not listed (the shell marks it out of date: logging in again would not help).
HidingSetup gnomeHidingSetup(const GnomeExtensionFacts& facts);

// The format of extension a GNOME Shell of this version ("48.7") reads: "legacy" imports up to
// 44, "module" from 45.
QString gnomeExtensionFormat(const QString& shellVersion);
// Whether an extension's metadata.json lists the shell's version, as the shell itself decides:
// its major version ("48"), or its major and minor ("3.38") for the old numbering.
bool gnomeExtensionListsShell(const QByteArray& metadataJson, const QString& shellVersion);

// Whether installing copies our files into the user's folder: when the shell knows no copy, or
// only a broken copy of the user's (an older version, another shell's format). A system-wide
// copy (the package's) is enabled as it is.
bool gnomeExtensionNeedsCopy(const GnomeExtensionFacts& facts);

// A string list in GVariant text form, as `gsettings get` prints one ("['a', 'b']", "@as []");
// absent when the text is not such a list.
std::optional<QStringList> parseGVariantStringList(const QString& text);
// The list in GVariant text form, as `gsettings set` reads one; every string quoted and escaped.
QString formatGVariantStringList(const QStringList& list);
