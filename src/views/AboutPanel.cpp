/*
 * Builds the About dialog and keeps at most one open through showAboutPanel(). The constructor
 * stacks the contents in one column and then fixes the size to fit them. showAboutPanel() makes a
 * dialog only when its guarded pointer is null; closing deletes the dialog, which clears the
 * pointer for the next call.
 */
#include "views/AboutPanel.h"

#include "theme/ViewfinderIcon.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QFontDatabase>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

AboutPanel::AboutPanel(QWidget* parent) : QDialog(parent) {
    setWindowTitle(tr("About Velmora"));
    setAccessibleName(tr("About Velmora"));
    setObjectName(QStringLiteral("about"));

    auto* icon = new QLabel(this);
    icon->setPixmap(ViewfinderIcon::applicationIcon().pixmap(64, 64));
    icon->setAlignment(Qt::AlignCenter);
    icon->setAccessibleName(QStringLiteral("Velmora"));

    auto* name = new QLabel(QStringLiteral("Velmora"), this);
    QFont nameFont = name->font();
    nameFont.setBold(true);
    nameFont.setPointSizeF(nameFont.pointSizeF() * 1.3);
    name->setFont(nameFont);
    name->setAlignment(Qt::AlignCenter);

    const QString versionText = tr("Version %1").arg(QCoreApplication::applicationVersion());
    auto* version = new QLabel(versionText, this);
    version->setAlignment(Qt::AlignCenter);
    version->setAccessibleName(versionText);

    // The desktop's small font, in the colour of ordinary label text.
    credits_ = new QLabel(credits, this);
    credits_->setFont(QFontDatabase::systemFont(QFontDatabase::SmallestReadableFont));
    credits_->setForegroundRole(QPalette::WindowText);
    credits_->setAlignment(Qt::AlignCenter);
    credits_->setWordWrap(true);
    credits_->setAccessibleName(credits);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close, this);
    // Close carries the reject role, so the box reports it through rejected().
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::close);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(24, 20, 24, 16);
    layout->setSpacing(8);
    layout->addWidget(icon);
    layout->addWidget(name);
    layout->addWidget(version);
    layout->addSpacing(4);
    layout->addWidget(credits_);
    layout->addSpacing(8);
    layout->addWidget(buttons);
    // Comes last because the size hint depends on the finished layout. The width is at least 280
    // and the 0 leaves the height as measured: a hint of 220 × 300 becomes 280 × 300.
    setFixedSize(sizeHint().expandedTo(QSize(280, 0)));
}

AboutPanel* showAboutPanel() {
    static QPointer<AboutPanel> panel;  // one dialog while it lives; it goes when closed
    if (!panel) {
        panel = new AboutPanel;
        panel->setAttribute(Qt::WA_DeleteOnClose);
    }
    panel->show();
    panel->raise();
    // These calls also serve a dialog that is already open, which show() alone would leave behind
    // other windows.
    panel->activateWindow();
    return panel;
}
