#pragma once

#include <QString>
#include <QStringList>

// The program's command line: `velmora [--action NAME]`, plus the marker only the autostart
// entry passes. Anything else is refused, so a typo does not start a second, different program.
struct CommandLine {
    QString action;  // empty: none
    QString error;   // empty: the line is good
};

// arguments: as the application object leaves them, the program's path first.
CommandLine parseCommandLine(const QStringList& arguments);

// The usage text printed with a refused command line.
QString commandLineUsage();
