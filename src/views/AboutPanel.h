#pragma once

#include <QDialog>

class QLabel;

// The About dialog: the program's icon, name and version, and the credits line
// "Direct download version." centred in the small font and the label colour.
class AboutPanel : public QDialog {
    Q_OBJECT
public:
    static inline const QString credits = QStringLiteral("Direct download version.");

    explicit AboutPanel(QWidget* parent = nullptr);

    QLabel* creditsLabel() const { return credits_; }

private:
    QLabel* credits_;
};

// Shows the About dialog, making it on first use; a later call brings the same one forward.
// Returns the dialog shown.
AboutPanel* showAboutPanel();
