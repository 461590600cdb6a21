#pragma once

#include <QByteArray>
#include <QMap>

// Which desktop piece made a PipeWire node for a screen cast, read from the node's properties.
// A cast is a video source node the compositor (or the portal backend working for it) makes
// when a share or a recording starts, and removes when it ends:
//
//   Mutter / GNOME Shell (also every cast of xdg-desktop-portal-gnome, which asks Mutter):
//     media.class "Stream/Output/Video", media.name "meta-screen-cast-src";
//     node.name is the compositor's application name ("gnome-shell"), so it is not required.
//   KWin (also every cast of xdg-desktop-portal-kde, which asks KWin):
//     media.class "Stream/Output/Video", media.name "kwin-screencast-" + the output or window.
//   xdg-desktop-portal-wlr (sway and other wlroots compositors):
//     media.class "Video/Source", media.name "xdpw-stream" (0.5) or "xdpw-stream-" + six
//     random characters (0.6 and later).
//
// Cameras are video sources too ("Video/Source", node.name "v4l2_input..."), and a program
// reading a cast makes a "Stream/Input/Video" node: neither is a cast.
enum class ScreenCastMaker { None, Mutter, KWin, WlrPortal };

using NodeProperties = QMap<QByteArray, QByteArray>;

ScreenCastMaker screenCastMaker(const NodeProperties& properties);

// Whether a node of this media class can be a cast at all: the graph's announcement of a node
// carries its class but not its media name, so only such nodes are looked at more closely.
bool mayBeScreenCast(const QByteArray& mediaClass);
