#pragma once

#include <QString>
#include <QStringList>
#include <optional>

// Writing a command line into a desktop entry's Exec key, by the Desktop Entry rules: an
// argument with a reserved character is put in double quotes with ", `, $ and \ escaped by a
// backslash; every % is doubled; then the whole value gets the string-value escapes.

// One argument as it appears in the command line (before the string-value escapes).
QString quoteExecArgument(const QString& argument);

// The escapes every string value gets: \ \n \t \r, and a leading space as \s.
QString escapeDesktopStringValue(const QString& value);

// The complete Exec value for program followed by arguments, or nothing when one of them holds
// a character a desktop entry cannot carry (a control character other than tab, newline and
// carriage return, or NUL).
std::optional<QString> execValue(const QStringList& programAndArguments);
