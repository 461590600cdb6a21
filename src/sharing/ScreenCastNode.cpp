/*
 * Sorts PipeWire nodes by exact, case-sensitive property matches: mayBeScreenCast tests the class
 * alone, and screenCastMaker also needs the media name to give a verdict.
 */
#include "sharing/ScreenCastNode.h"

namespace {

const QByteArray outputStream = QByteArrayLiteral("Stream/Output/Video");
const QByteArray videoSource = QByteArrayLiteral("Video/Source");

bool isWlrPortalName(const QByteArray& name) {
    static const QByteArray base = QByteArrayLiteral("xdpw-stream");
    // The size test refuses a bare trailing dash: "xdpw-stream-" has 12 characters, not more than
    // 11 + 1, while "xdpw-stream-a" has 13 and passes.
    return name == base || (name.startsWith(base + '-') && name.size() > base.size() + 1);
}

}  // namespace

ScreenCastMaker screenCastMaker(const NodeProperties& properties) {
    // A missing property reads as an empty array, which matches neither class, so the result is
    // None.
    const QByteArray mediaClass = properties.value(QByteArrayLiteral("media.class"));
    const QByteArray mediaName = properties.value(QByteArrayLiteral("media.name"));
    if (mediaClass == outputStream) {
        if (mediaName == QByteArrayLiteral("meta-screen-cast-src"))
            return ScreenCastMaker::Mutter;
        if (mediaName.startsWith(QByteArrayLiteral("kwin-screencast-")))
            return ScreenCastMaker::KWin;
    } else if (mediaClass == videoSource && isWlrPortalName(mediaName)) {
        return ScreenCastMaker::WlrPortal;
    }
    return ScreenCastMaker::None;
}

bool mayBeScreenCast(const QByteArray& mediaClass) { return mediaClass == outputStream || mediaClass == videoSource; }
