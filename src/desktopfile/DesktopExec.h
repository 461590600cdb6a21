#pragma once

#include <QString>
#include <QStringList>
#include <optional>

// A desktop entry's Exec key, both ways, by the Desktop Entry rules: an argument with a reserved
// character is put in double quotes with ", `, $ and \ escaped by a backslash; every % is
// doubled; then the whole value gets the string-value escapes.

// --- reading ---

// Splits an Exec value (already string-unescaped) into arguments: double quotes group, and
// inside them \" \` \$ \\ stand for the character. Nothing when a quote is left open.
std::optional<QStringList> splitExecArguments(const QString& exec);

// The program an Exec value runs: its first argument, after "env" and its VAR=value
// assignments when it starts with those. Empty when the value cannot be split.
QString execProgram(const QString& exec);

// Whether the arguments after the program make a distinct application of it, whose windows are
// not every window of the program: an application id (--app-id, --app=), a profile (-P,
// -profile, --profile, --profile-directory, --user-data-dir), a URL (steam://rungameid/...), or
// a window class or name (-class, --class, -name, --name). False when the value cannot be split.
bool execMakesDistinctApplication(const QString& exec);

// --- writing ---

// One argument as it appears in the command line (before the string-value escapes).
QString quoteExecArgument(const QString& argument);

// The escapes every string value gets: \ \n \t \r, and a leading space as \s.
QString escapeDesktopStringValue(const QString& value);

// The complete Exec value for program followed by arguments, or nothing when one of them holds
// a character a desktop entry cannot carry (a control character other than tab, newline and
// carriage return, or NUL).
std::optional<QString> execValue(const QStringList& programAndArguments);
