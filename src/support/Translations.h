#pragma once

class QCoreApplication;

// Installs the program's translations for the user's languages (LANGUAGE, then the locale's
// own), with Qt's own for the standard dialogs and buttons. Call once, after the application
// object exists and before any window is built. English needs nothing: it is the source text.
void installTranslations(QCoreApplication& app);
