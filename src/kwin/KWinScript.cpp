/*
 * Builds the text that passes from the workspace to the script in KWin: the script source with its
 * key line in front, and the JSON policy messages, signed when a call carries a nonce. The
 * functions keep no state; the caller must sign with the same key it wrote into the loaded script.
 */
#include "kwin/KWinScript.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMessageAuthenticationCode>
#include <cctype>

namespace {

// QSet iterates in no fixed order, so the list is sorted before it becomes JSON.
QJsonArray sortedArray(const QSet<QString>& set) {
    QStringList list(set.cbegin(), set.cend());
    list.sort();
    return QJsonArray::fromStringList(list);
}

}  // namespace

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
    // Left out when empty, like release when false; the keys keep the order they were queued in.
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

// Gives an empty result for a key with a non-hex character, which startAgent uses to reject a
// stored key; an empty key passes this loop, so startAgent tests for that itself.
QByteArray kwinAgentScript(const QByteArray& key) {
    // Hex only, so it cannot end the string it is written into.
    for (const char c : key)
        if (!std::isxdigit(static_cast<unsigned char>(c)))
            return {};
    return "var VELMORA_AGENT_KEY = \"" + key + "\";\n" + kwinAgentScript();
}

QString kwinSignedAnswer(const QByteArray& key, const QString& nonce, const QByteArray& message) {
    const QByteArray mac =
        QMessageAuthenticationCode::hash(nonce.toUtf8() + '\n' + message, key, QCryptographicHash::Sha256).toHex();
    // The hex digest is 64 characters long, so the message starts at index 64 without a separator.
    return QString::fromLatin1(mac) + QString::fromUtf8(message);
}
