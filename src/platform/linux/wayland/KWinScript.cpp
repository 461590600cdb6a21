/*
 * Builds the JSON messages and the script text for the agent inside KWin, signs answers to it, and
 * writes files that only this user can read. A key from newAgentKey() is hex text: the keyed
 * script carries it as a variable and kwinSignedAnswer() computes its MAC with it, so both ends
 * can hold the same key. The functions share no state.
 */
#include "platform/linux/wayland/KWinScript.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMessageAuthenticationCode>
#include <QRandomGenerator>
#include <cctype>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Sorted because a QSet has no fixed order: equal rules then give equal bytes.
QJsonArray sortedArray(const QSet<QString>& set) {
    QStringList list(set.cbegin(), set.cend());
    list.sort();
    return QJsonArray::fromStringList(list);
}

// Reads errno at the moment of the call, so a system call made in between can change the text.
QString systemError() { return QString::fromLocal8Bit(std::strerror(errno)); }

}  // namespace

// Two members are named "hide": the one inside policy comes from the rules, the outer one from
// m.hide. The outer one and "release" are left out when empty or false.
QByteArray kwinAgentMessage(const KWinAgentMessage& m) {
    QJsonObject policy{{QStringLiteral("enabled"), m.enabled},
                       {QStringLiteral("hide"), sortedArray(m.rules.hide)},
                       {QStringLiteral("keep"), sortedArray(m.rules.keep)},
                       {QStringLiteral("folded"), sortedArray(m.rules.folded)},
                       {QStringLiteral("beat"), m.beatMs},
                       {QStringLiteral("grace"), m.graceMs}};
    QJsonObject message{{QStringLiteral("client"), m.client},
                        {QStringLiteral("version"), m.version},
                        {QStringLiteral("policy"), policy}};
    if (!m.hide.isEmpty())
        message.insert(QStringLiteral("hide"), QJsonArray::fromStringList(m.hide));
    if (m.release)
        message.insert(QStringLiteral("release"), true);
    return QJsonDocument(message).toJson(QJsonDocument::Compact);
}

QByteArray kwinAgentScript() {
    QFile file(QStringLiteral(":/kwin/agent.js"));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The key goes in front so that it is defined before the agent's code runs. One character that is
// not a hex digit, such as a quote, makes the whole result empty. The cast is needed because
// isxdigit() is undefined for negative char values.
QByteArray kwinAgentScript(const QByteArray& key) {
    // Hex only, so it cannot end the string it is written into.
    for (const char c : key)
        if (!std::isxdigit(static_cast<unsigned char>(c)))
            return {};
    return "var VELMORA_AGENT_KEY = \"" + key + "\";\n" + kwinAgentScript();
}

QByteArray newAgentKey() {
    // Eight words of 32 bits are 32 random bytes; toHex() turns them into 64 characters that
    // kwinAgentScript() accepts.
    quint32 words[8];
    QRandomGenerator::system()->fillRange(words);
    return QByteArray(reinterpret_cast<const char*>(words), sizeof words).toHex();
}

QString kwinSignedAnswer(const QByteArray& key, const QString& nonce, const QByteArray& message) {
    // The nonce is part of what is signed, so an answer to one nonce does not verify for another.
    // The key is used as its hex text, not decoded, and the other end must do the same. The MAC
    // takes the first 64 characters of the result, and the message follows without a separator.
    const QByteArray mac =
        QMessageAuthenticationCode::hash(nonce.toUtf8() + '\n' + message, key, QCryptographicHash::Sha256).toHex();
    return QString::fromLatin1(mac) + QString::fromUtf8(message);
}

// Fills *error on failure, so error must not be null. Only the last folder of dir is created; its
// parent has to exist. After the folder is opened, everything goes through dirFd, so the folder
// checked is the one written to even if the path is changed meanwhile.
bool writePrivateFile(const QString& dir, const QString& name, const QByteArray& bytes, QString* error) {
    const QByteArray dirPath = QFile::encodeName(dir);
    if (::mkdir(dirPath.constData(), 0700) != 0 && errno != EEXIST) {
        *error = QStringLiteral("cannot create %1: %2").arg(dir, systemError());
        return false;
    }
    // Whatever is there now must be our own folder, closed to everyone else.
    const int dirFd = ::open(dirPath.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (dirFd < 0) {
        *error = QStringLiteral("cannot open %1 as a folder of its own: %2").arg(dir, systemError());
        return false;
    }
    struct stat info {};
    // 077 picks out the rights of group and others: 0700 leaves 0 and passes, 0750 leaves 050 and
    // is refused.
    if (::fstat(dirFd, &info) != 0 || info.st_uid != ::getuid() || (info.st_mode & 077) != 0) {
        ::close(dirFd);
        *error = QStringLiteral("%1 is not a private folder of this user").arg(dir);
        return false;
    }
    const QByteArray file = QFile::encodeName(name);
    // The old file has to go because O_EXCL below refuses an existing name; that there was none
    // (ENOENT) is fine. A symbolic link is removed itself, not its target.
    if (::unlinkat(dirFd, file.constData(), 0) != 0 && errno != ENOENT) {
        *error = QStringLiteral("cannot replace %1/%2: %3").arg(dir, name, systemError());
        ::close(dirFd);
        return false;
    }
    // O_EXCL makes sure the file is new, so that 0600 applies to it; an existing file would keep
    // its own mode.
    const int fd = ::openat(dirFd, file.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    ::close(dirFd);
    if (fd < 0) {
        *error = QStringLiteral("cannot create %1/%2: %3").arg(dir, name, systemError());
        return false;
    }
    qsizetype written = 0;
    // write() may take only a part: of 5000 bytes perhaps 4096, and the next round sends the other
    // 904. A call interrupted by a signal is repeated.
    while (written < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.constData() + written, size_t(bytes.size() - written));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            *error = QStringLiteral("cannot write %1/%2: %3").arg(dir, name, systemError());
            ::close(fd);
            return false;
        }
        written += n;
    }
    // close() can still report a failed write, so its result counts. The comma expression stores
    // the message and then yields false.
    return ::close(fd) == 0 || (*error = QStringLiteral("cannot write %1/%2").arg(dir, name), false);
}
