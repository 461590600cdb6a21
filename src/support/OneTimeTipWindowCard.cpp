/*
 * Shows a small card while a helper process displays the tip page, and tells its owner through
 * dismiss when that ends. The first show starts the process. The button, the Return and Enter
 * keys, the process ending and a failed start all lead to finished(), which passes on only the
 * first call. Two flags that are never reset make a card good for one use.
 */
#include "support/OneTimeTipWindowCard.h"

#include "support/TipPageProcess.h"
#include "support/VelmoraTipJar.h"
#include "theme/Theme.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

// The parameters are moved from, so the process is built from the members instead. This relies on
// config_ and openURL_ being declared before process_.
OneTimeTipWindowCard::OneTimeTipWindowCard(QWidget* parent, SupportConfig config, UrlOpener openURL)
    : QWidget(parent), config_(std::move(config)), openURL_(std::move(openURL)),
      process_(new TipPageProcess(config_, openURL_, this)) {
    setAccessibleName(QStringLiteral("One-time tip"));
    setFixedWidth(300);
    auto* stack = new QVBoxLayout(this);
    stack->setContentsMargins(18, 18, 18, 18);
    stack->setSpacing(12);

    auto* title = new QLabel(QStringLiteral("One-time tip"), this);
    title->setFont(Theme::font(15, QFont::Bold));
    QPalette p = title->palette();
    p.setColor(QPalette::WindowText, Theme::textPrimary());
    title->setPalette(p);
    stack->addWidget(title);

    auto* note =
        new QLabel(tr("Ko-fi is open in its own window. Close it, or choose Done here, when you are finished."), this);
    note->setWordWrap(true);
    note->setFont(Theme::font(12));
    p.setColor(QPalette::WindowText, Theme::textSecondary());
    note->setPalette(p);
    stack->addWidget(note);

    auto* row = new QHBoxLayout;
    row->addStretch(1);
    auto* done = new QPushButton(tr("Done"), this);
    done->setDefault(true);
    done->setToolTip(tr("Done"));
    connect(done, &QPushButton::clicked, this, &OneTimeTipWindowCard::closeSheet);
    row->addWidget(done);
    stack->addLayout(row);

    connect(process_, &TipPageProcess::finished, this, &OneTimeTipWindowCard::finished);
}

OneTimeTipWindowCard::~OneTimeTipWindowCard() = default;

void OneTimeTipWindowCard::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // A widget gets a show event each time it is shown again; the flag keeps a later one from
    // starting a second process.
    if (started_)
        return;
    started_ = true;
    // True means only that a start was attempted. If the helper then fails to run, the process
    // object opens the page itself and emits finished, so the address is not opened twice.
    if (!process_->start(window()->winId())) {
        // No sheet in this build: the tip page opens in the default browser instead.
        if (openURL_)
            openURL_(VelmoraTipJar::tipPageURL(config_));
        // Deferred to the event loop so that dismiss does not run inside the show event.
        QTimer::singleShot(0, this, &OneTimeTipWindowCard::finished);
    }
}

void OneTimeTipWindowCard::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        closeSheet();
        return;
    }
    QWidget::keyPressEvent(event);
}

void OneTimeTipWindowCard::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(Theme::surface());
    painter.drawRoundedRect(QRectF(rect()), 10, 10);
}

void OneTimeTipWindowCard::closeSheet() {
    // stop() returns at once, so the card stays up until the process has really ended.
    if (process_->isRunning())
        process_->stop();  // its end calls finished()
    else
        finished();
}

void OneTimeTipWindowCard::finished() {
    if (dismissed_)
        return;
    // Set before the callback, so a call back into finished() from within dismiss does nothing.
    dismissed_ = true;
    if (dismiss)
        dismiss();
}
