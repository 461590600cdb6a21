#pragma once

#include "desktopfile/WaylandAppIdMatcher.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

// The agent that runs inside KWin (5.27 and 6) is one fixed script (data/kwin/agent.js, built
// into the program). It keeps a call to Velmora open; Velmora answers with one of these
// messages when the policy changes or windows are to be hidden, and at least every beat
// otherwise, so the script knows Velmora is there.
struct KWinAgentMessage {
    QString client;        // this run of Velmora: the script reports to it, and a new one is told everything
    QString version;       // changes with every change the script must act on
    bool enabled = false;  // the Guard's switch
    AgentRules rules;      // which app ids it guards
    int beatMs = 5000;     // Velmora answers at least this often
    int graceMs = 30000;   // silent this long, Velmora is taken as gone
    QStringList hide;      // windows to minimise once, by key
    bool release = false;  // Velmora quits: stop hiding, put every flag back
};

// The message as the JSON text the script parses (sorted, so the same policy gives the same text).
QByteArray kwinAgentMessage(const KWinAgentMessage& message);

// The script's source, as shipped inside the program.
QByteArray kwinAgentScript();

// The copy KWin loads: the shipped source with this load's key in front. The key never goes on
// the bus; the script believes only answers signed with it (kwinSignedAnswer).
QByteArray kwinAgentScript(const QByteArray& key);

// The answer to the script's call number `nonce`: the keyed digest (HMAC-SHA-256, hex) of the
// number and the message, then the message.
QString kwinSignedAnswer(const QByteArray& key, const QString& nonce, const QByteArray& message);
