/*
 * Shows the guarded applications as a scrolling list that makes its row widgets on demand, and
 * takes dropped files. setApps is where data enters: it stores the list, discards rows whose ids
 * are gone, sizes the stack for all entries, then updates the kept rows and builds those near the
 * viewport. Scrolling and resizing build more, and a built row stays until its id leaves the list.
 * Entry i sits at i * slot in the stack, a rule that row placement, separator painting and the
 * choice of rows to build all share. Removals and drops are only reported through callbacks; the
 * list changes when setApps is called again.
 */
#include "views/GuardedAppsListView.h"

#include "theme/Theme.h"
#include "views/GuardedAppRow.h"

#include <QDragEnterEvent>
#include <QLabel>
#include <QMimeData>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>
#include <QVBoxLayout>

// The dot must come after the first character: "/a/x.desktop/" passes, while "/a/.desktop" is a
// bare hidden name and fails, as does a name with no dot, where lastIndexOf gives -1.
bool isDesktopEntryUrl(const QUrl& url) {
    if (!url.isLocalFile())
        return false;
    QString path = url.path();
    while (path.endsWith(u'/'))
        path.chop(1);
    const QString last = path.section(u'/', -1);
    const qsizetype dot = last.lastIndexOf(u'.');
    return dot > 0 && QStringView(last).mid(dot + 1) == u"desktop";
}

// One local file among the URLs is enough, and its extension is not looked at here, so a drag of
// plain files is accepted too; the filtering happens after the drop.
bool offersFileUrls(const QMimeData* mime) {
    if (!mime || !mime->hasUrls())
        return false;
    const QList<QUrl> urls = mime->urls();
    return std::any_of(urls.cbegin(), urls.cend(), [](const QUrl& u) { return u.isLocalFile(); });
}

namespace {

// The distance from one row's top to the next: 52 + 1 = 53.
constexpr int slot = GuardedAppRow::rowHeight + GuardedAppsListView::separatorThickness;

// The highlight drawn over the section while a drag of files hovers over it.
class DropHighlight : public QWidget {
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const QRectF r = QRectF(rect()).adjusted(12, 4, -12, -4);
        // Stroked inside its border: the pen's middle runs 1 inside the rectangle.
        painter.setPen(QPen(Theme::accent(), 2));
        painter.setBrush(Qt::NoBrush);
        painter.drawRoundedRect(r.adjusted(1, 1, -1, -1), 7, 7);
    }
};

const char* scrollBarStyle =
    "QScrollBar:vertical { background: transparent; width: 10px; margin: 2px 2px 2px 0; }"
    "QScrollBar::handle:vertical { background: rgba(255,255,255,0.22); border-radius: 3px; min-height: 24px; }"
    "QScrollBar::handle:vertical:hover { background: rgba(255,255,255,0.35); }"
    "QScrollBar::add-line:vertical, QScrollBar::sub-line:vertical { height: 0; }"
    "QScrollBar::add-page:vertical, QScrollBar::sub-page:vertical { background: transparent; }";

}  // namespace

// The scrolled content: as tall as every row and separator together; rows exist only where
// the viewport has been.
class RowStack : public QWidget {
public:
    // Made without a parent; the scroll area takes ownership in setWidget.
    explicit RowStack(GuardedAppsListView* list) : QWidget(), list_(list) {}

protected:
    void paintEvent(QPaintEvent* event) override {
        QPainter painter(this);
        const qsizetype n = list_->apps_.size();
        const int first = qMax(0, event->rect().top() / slot);
        // The limit is n - 2 because the last row has no line under it. Three rows get lines at y
        // = 52 and 105; with none or one, last is negative and the loop does not run.
        const int last = qMin<int>(int(n) - 2, event->rect().bottom() / slot);
        for (int i = first; i <= last; ++i)
            painter.fillRect(QRect(GuardedAppsListView::separatorInset, i * slot + GuardedAppRow::rowHeight,
                                   width() - GuardedAppsListView::separatorInset,
                                   GuardedAppsListView::separatorThickness),
                             Theme::border());
    }

private:
    GuardedAppsListView* list_;
};

GuardedAppsListView::GuardedAppsListView(bool isInteractive, QWidget* parent)
    : QWidget(parent), isInteractive_(isInteractive), heading_(new QLabel(tr("SENSITIVE APPLICATIONS"), this)),
      empty_(new QWidget(this)), scroll_(new QScrollArea(this)), stack_(new RowStack(this)),
      highlight_(new DropHighlight(this)) {
    setAcceptDrops(isInteractive_);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    setAccessibleName(tr("Sensitive applications"));

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    QFont headingFont = Theme::sectionHeaderFont();
    headingFont.setLetterSpacing(QFont::AbsoluteSpacing, 0.8);
    heading_->setFont(headingFont);
    heading_->setContentsMargins(18, 0, 18, 8);
    QPalette hp = heading_->palette();
    hp.setColor(QPalette::WindowText, Theme::textSecondary());
    heading_->setPalette(hp);
    layout->addWidget(heading_);

    // Empty state: the message centred in the space below the heading.
    auto* emptyLayout = new QVBoxLayout(empty_);
    emptyLayout->setContentsMargins(18, 0, 18, 0);
    emptyLayout->setSpacing(0);
    emptyLayout->addStretch();
    auto* message = new QLabel(tr("No sensitive applications"), empty_);
    message->setFont(Theme::font(13));
    message->setAlignment(Qt::AlignCenter);
    QPalette mp = message->palette();
    mp.setColor(QPalette::WindowText, Theme::textSecondary());
    message->setPalette(mp);
    emptyLayout->addWidget(message);
    if (isInteractive_) {
        auto* hint = new QLabel(tr("Drop an app here or use Add App…"), empty_);
        hint->setFont(Theme::font(11));
        hint->setAlignment(Qt::AlignCenter);
        hint->setContentsMargins(0, 4, 0, 0);
        QPalette pp = hint->palette();
        pp.setColor(QPalette::WindowText, Theme::withOpacity(Theme::textSecondary(), 0.7));
        hint->setPalette(pp);
        emptyLayout->addWidget(hint);
    }
    emptyLayout->addStretch();
    layout->addWidget(empty_, 1);

    scroll_->setFrameShape(QFrame::NoFrame);
    scroll_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll_->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    // The stack's width follows the viewport, while the fixed height given in setApps makes the
    // scroll range.
    scroll_->setWidgetResizable(true);
    scroll_->viewport()->setAutoFillBackground(false);
    scroll_->setAutoFillBackground(false);
    scroll_->verticalScrollBar()->setStyleSheet(QString::fromLatin1(scrollBarStyle));
    scroll_->setWidget(stack_);
    stack_->setAutoFillBackground(false);  // setWidget turned it on
    // Both are watched because they matter differently: the viewport's height decides which rows
    // are needed, the stack's width how wide they are.
    scroll_->viewport()->installEventFilter(this);
    stack_->installEventFilter(this);
    connect(scroll_->verticalScrollBar(), &QScrollBar::valueChanged, this, [this] { buildVisibleRows(); });
    layout->addWidget(scroll_, 1);

    // The highlight covers the whole section while shown and would otherwise take the pointer
    // events meant for the rows.
    highlight_->setAttribute(Qt::WA_TransparentForMouseEvents);
    highlight_->hide();

    // Starts in the empty state, with the scroll area hidden, until the first real list is passed.
    setApps({});
}

// Asks isHidden and not isVisible, so the answer is right even before the window is shown.
bool GuardedAppsListView::showsEmptyState() const { return !empty_->isHidden(); }

// Ids must be unique within the list, since rows_ holds one row per id. A row whose id stays is
// reused, with its record and position refreshed.
void GuardedAppsListView::setApps(const QList<AppModel>& apps) {
    apps_ = apps;
    QSet<QString> ids;
    for (const AppModel& app : apps_)
        ids.insert(app.id);
    for (auto it = rows_.begin(); it != rows_.end();) {
        if (!ids.contains(it.key())) {
            // This can run inside the row's own onRemove, while its button is still delivering the
            // click, so the row is deleted later from the event loop. Hiding it takes it off the
            // screen at once.
            it.value()->deleteLater();
            it.value()->hide();
            it = rows_.erase(it);
        } else {
            ++it;
        }
    }
    empty_->setVisible(apps_.isEmpty());
    scroll_->setVisible(!apps_.isEmpty());
    const int n = int(apps_.size());
    // The last row has no separator: three entries give 3 * 53 - 1 = 158.
    stack_->setFixedHeight(n > 0 ? n * slot - separatorThickness : 0);
    layoutRows();
    buildVisibleRows();
    stack_->update();
}

// Touches only rows that exist; value() gives null for an entry not built yet, which gets its
// record and place in buildVisibleRows.
void GuardedAppsListView::layoutRows() {
    for (int i = 0; i < apps_.size(); ++i) {
        if (GuardedAppRow* r = rows_.value(apps_.at(i).id)) {
            r->setApp(apps_.at(i));
            r->setGeometry(0, i * slot, stack_->width(), GuardedAppRow::rowHeight);
        }
    }
}

void GuardedAppsListView::buildVisibleRows() {
    if (apps_.isEmpty())
        return;
    // The visible part and one screen beyond it, so scrolling meets rows already built.
    const int top = scroll_->verticalScrollBar()->value();
    // At least one row's height is assumed, so the first rows are built even while the viewport
    // has no height yet.
    const int viewHeight = qMax(scroll_->viewport()->height(), GuardedAppRow::rowHeight);
    const int first = qMax(0, (top - viewHeight) / slot);
    // With top = 1000 and a viewport 400 high, first is 600 / 53 = 11 and last is 1800 / 53 = 33,
    // or the final entry if that comes sooner.
    const int last = qMin<int>(int(apps_.size()) - 1, (top + 2 * viewHeight) / slot);
    for (int i = first; i <= last; ++i) {
        const AppModel& app = apps_.at(i);
        if (rows_.contains(app.id))
            continue;
        auto* r = new GuardedAppRow(app, isInteractive_, stack_);
        // Copied because app refers into apps_, which a later setApps replaces, while the row's
        // callback lives on.
        const QString id = app.id;
        r->onRemove = [this, id] {
            if (onRemove)
                onRemove(id);
        };
        r->setGeometry(0, i * slot, stack_->width(), GuardedAppRow::rowHeight);
        // A child added to a parent that is already visible stays hidden until it is shown.
        r->show();
        rows_.insert(id, r);
    }
}

bool GuardedAppsListView::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::Resize) {
        if (watched == stack_)
            layoutRows();  // rows take the stack's width, which follows the viewport
        else if (watched == scroll_->viewport())
            buildVisibleRows();
    }
    // The base class does not consume the event, so the watched widget still handles its own
    // resize.
    return QWidget::eventFilter(watched, event);
}

void GuardedAppsListView::resizeEvent(QResizeEvent*) {
    // The highlight is in no layout, so its size is set by hand here.
    highlight_->setGeometry(rect());
    layoutRows();
    buildVisibleRows();
}

void GuardedAppsListView::setDropTargeted(bool targeted) {
    isDropTargeted_ = targeted;
    highlight_->setVisible(targeted && isInteractive_);
    // Raised so that it is drawn over the heading and the list, its siblings.
    highlight_->raise();
}

void GuardedAppsListView::dragEnterEvent(QDragEnterEvent* event) {
    if (!isInteractive_ || !offersFileUrls(event->mimeData())) {
        event->ignore();
        return;
    }
    event->acceptProposedAction();
    setDropTargeted(true);
}

void GuardedAppsListView::dragMoveEvent(QDragMoveEvent* event) {
    if (isInteractive_ && offersFileUrls(event->mimeData()))
        event->acceptProposedAction();
    else
        event->ignore();
}

void GuardedAppsListView::dragLeaveEvent(QDragLeaveEvent*) { setDropTargeted(false); }

void GuardedAppsListView::dropEvent(QDropEvent* event) {
    // No leave event follows a drop, so the highlight is cleared here.
    setDropTargeted(false);
    if (dropMimeData(event->mimeData()))
        event->acceptProposedAction();
    else
        event->ignore();
}

// The result says whether there was a local file, not whether there was a desktop entry. A web
// link, "notes.txt" and "x.desktop" dropped together give true, and only "x.desktop" reaches
// onAddFromDrop.
bool GuardedAppsListView::dropMimeData(const QMimeData* mime) {
    if (!isInteractive_ || !mime || !mime->hasUrls())
        return false;
    bool taken = false;
    QPointer<GuardedAppsListView> self(this);
    for (const QUrl& url : mime->urls()) {
        if (!url.isLocalFile())
            continue;
        taken = true;
        // Answered now; each entry is reported from the event loop, as a later load would be.
        QTimer::singleShot(0, this, [self, url] {
            if (self && isDesktopEntryUrl(url) && self->onAddFromDrop)
                self->onAddFromDrop(url);
        });
    }
    return taken;
}
