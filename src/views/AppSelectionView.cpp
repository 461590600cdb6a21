/*
 * Lets the user pick an application and adds its id to the service's guarded list, from a
 * searchable list or through a file dialog. The model keeps the scanned records unchanged, and
 * refresh() recomputes which of them show when the search text or the guarded ids change. Clicks,
 * Return and a screen reader's selection end in choose(), which adds the id and then closes
 * through the dismiss callback. A file from the dialog is first read by the entry reader, whose
 * callback adds and closes in the same way.
 */
#include "views/AppSelectionView.h"

#include "catalog/ApplicationCatalog.h"
#include "guard/VelmoraService.h"
#include "platform/ApplicationFolders.h"
#include "theme/Symbols.h"
#include "theme/Theme.h"
#include "views/TextButton.h"

#include <algorithm>
#include <QAbstractListModel>
#include <QCoreApplication>
#include <QDir>
#include <QFileDialog>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QLocale>
#include <QPainter>
#include <QPainterPath>
#include <QScrollBar>
#include <QSet>
#include <QStyledItemDelegate>
#include <QVBoxLayout>

// Both sides of a comparison must pass through here, since the lowering follows the default
// locale's rules and differs from a plain QString::toLower() in some languages.
QString searchFold(const QString& text) { return QLocale().toLower(text); }

// Keeps the scan's order. The set makes each lookup constant time, so a long guarded list does not
// multiply the cost of a long scan.
QList<AppModel> availableApps(const QList<AppModel>& scanned, const QStringList& guardedBundleIDs) {
    const QSet<QString> guarded(guardedBundleIDs.cbegin(), guardedBundleIDs.cend());
    QList<AppModel> out;
    out.reserve(scanned.size());
    for (const AppModel& app : scanned)
        if (!guarded.contains(app.id))
            out.append(app);
    return out;
}

// An empty text keeps the whole list. Spaces are not trimmed, so a text of one space finds only
// names or paths that contain a space.
QList<AppModel> filteredApps(const QList<AppModel>& available, const QString& searchText) {
    if (searchText.isEmpty())
        return available;
    const QString needle = searchFold(searchText);
    QList<AppModel> out;
    for (const AppModel& app : available)
        if (searchFold(app.name).contains(needle) || searchFold(app.path).contains(needle))
            out.append(app);
    return out;
}

namespace {

// Shared by sizeHint() and paint(), which must agree: a row is 32 + 2 * 8 = 48 pixels high, and
// its text starts 18 + 32 + 12 = 62 pixels from the left.
constexpr int rowHPad = 18;
constexpr int rowVPad = 8;
constexpr int iconSide = 32;
constexpr int rowSpacing = 12;

}  // namespace

// The picker's rows: the scanned records with their search forms made once, and the indices
// of the rows shown now. Typing refilters the indices only, so it stays instant with thousands
// of applications.
class AppPickerModel : public QAbstractListModel {
public:
    // Roles of the model's own, through which the delegate and the view read path and id from an
    // index without reaching into the model.
    static constexpr int PathRole = Qt::UserRole + 1;
    static constexpr int IdRole = Qt::UserRole + 2;

    // No row is shown until the first refilter(); the constructor only prepares the folded texts.
    explicit AppPickerModel(QList<AppModel> scanned, QObject* parent)
        : QAbstractListModel(parent), scanned_(std::move(scanned)) {
        folded_.reserve(scanned_.size());
        for (const AppModel& app : scanned_)
            folded_.append({searchFold(app.name), searchFold(app.path)});
    }

    // Same result as filteredApps(availableApps(scanned, guarded), text).
    void refilter(const QStringList& guardedBundleIDs, const QString& text) {
        // With records A, B, C and D, B guarded and a text that matches A and D, the result is {0,
        // 3}, so row 1 of the view is record 3.
        const QSet<QString> guarded(guardedBundleIDs.cbegin(), guardedBundleIDs.cend());
        const QString needle = searchFold(text);
        QList<qsizetype> rows;
        rows.reserve(scanned_.size());
        for (qsizetype i = 0; i < scanned_.size(); ++i) {
            if (guarded.contains(scanned_.at(i).id))
                continue;
            if (!text.isEmpty() && !folded_.at(i).first.contains(needle) && !folded_.at(i).second.contains(needle))
                continue;
            rows.append(i);
        }
        // std::equal, not QList's ==: Qt 6.4 hands an empty list's null data to memcmp.
        if (rows.size() == shown_.size() && std::equal(rows.cbegin(), rows.cend(), shown_.cbegin()))
            return;
        // A reset makes the view drop its current row and selection. Because an unchanged result
        // returns before this point, a keystroke that alters nothing leaves the user's row where
        // it was.
        beginResetModel();
        shown_ = std::move(rows);
        endResetModel();
    }

    // Takes a row of the shown list, not a position in the scan; it must be below rowCount().
    const AppModel& app(int row) const { return scanned_.at(shown_.at(row)); }

    // A valid parent has no rows, as a flat list requires.
    int rowCount(const QModelIndex& parent = {}) const override { return parent.isValid() ? 0 : int(shown_.size()); }

    QVariant data(const QModelIndex& index, int role) const override {
        if (!index.isValid() || index.row() >= shown_.size())
            return {};
        const AppModel& a = app(index.row());
        switch (role) {
        case Qt::DisplayRole:
        case Qt::AccessibleTextRole:
            return a.name;
        case Qt::AccessibleDescriptionRole:
        case Qt::ToolTipRole:
        case PathRole:
            return a.path;
        case IdRole:
            return a.id;
        case Qt::DecorationRole:
            return a.icon;
        default:
            return {};
        }
    }

private:
    QList<AppModel> scanned_;
    // Folded name and path, at the same index as the record in scanned_. Neither list changes
    // after construction, which keeps them in step.
    QList<std::pair<QString, QString>> folded_;
    // Ascending indices into scanned_, one for each visible row.
    QList<qsizetype> shown_;
};

namespace {

// The picker's selection. A row selected with a plain Select, leaving the current row where it
// was, comes from a screen reader's action on that row (the keyboard and the pointer always
// move the current row and clear the old selection): it is a choice, as a click is.
class PickerSelectionModel : public QItemSelectionModel {
public:
    using QItemSelectionModel::QItemSelectionModel;
    using QItemSelectionModel::select;

    // Runs inside select(), while the view may still be working on the selection, so the receiver
    // must put off anything that could destroy the view.
    std::function<void(const QModelIndex&)> onChosen;

    void select(const QModelIndex& index, QItemSelectionModel::SelectionFlags command) override {
        QItemSelectionModel::select(index, command);
        // Rows only widens the selection, so Select | Rows still counts as plain. ClearAndSelect
        // keeps its Clear bit and fails the comparison below.
        const SelectionFlags plain = command & ~SelectionFlags(QItemSelectionModel::Rows);
        if (index.isValid() && plain == SelectionFlags(QItemSelectionModel::Select) && onChosen)
            onChosen(index);
    }
};

// One application row: icon, name, path truncated in the middle; the icon is decoded only
// when its row is drawn.
class AppRowDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    // The same height for every row, which setUniformItemSizes(true) on the list relies on.
    QSize sizeHint(const QStyleOptionViewItem&, const QModelIndex&) const override {
        return {200, iconSide + 2 * rowVPad};
    }

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        painter->save();
        painter->setRenderHint(QPainter::Antialiasing);
        const QRect r = option.rect;
        // Painted first because the selection and hover tints are translucent and blend with what
        // lies beneath. A selected row under the pointer shows only the selection tint.
        painter->fillRect(r, Theme::background());
        if (option.state & QStyle::State_Selected)
            painter->fillRect(r, Theme::withOpacity(Theme::accent(), 0.28));
        else if (option.state & QStyle::State_MouseOver)
            painter->fillRect(r, Theme::withOpacity(Theme::surface(), 0.5));

        const QRectF iconRect(r.left() + rowHPad, r.top() + rowVPad, iconSide, iconSide);
        QPainterPath clip;
        clip.addRoundedRect(iconRect, 6, 6);
        // The inner save and restore confine the rounded clip to the icon; left in place, it would
        // cut away the texts drawn afterwards.
        painter->save();
        painter->setClipPath(clip);
        qvariant_cast<QIcon>(index.data(Qt::DecorationRole)).paint(painter, iconRect.toRect(), Qt::AlignCenter);
        painter->restore();

        const int textLeft = r.left() + rowHPad + iconSide + rowSpacing;
        // For a row 360 wide at x = 0, right() is 359, so the texts get 359 - 18 - 62 = 279
        // pixels. The floor of 0 covers rows too narrow for any text.
        const int textWidth = qMax(0, r.right() - rowHPad - textLeft);
        const QFontMetrics title(Theme::rowTitleFont());
        const QFontMetrics subtitle(Theme::rowSubtitleFont());
        // Centres both lines and the 2 pixel gap as one block: heights of 16 and 14 in a 48 pixel
        // row give (48 - 16 - 2 - 14) / 2 = 8.
        const int top = r.top() + (r.height() - title.height() - 2 - subtitle.height()) / 2;
        painter->setFont(Theme::rowTitleFont());
        painter->setPen(Theme::textPrimary());
        painter->drawText(QRect(textLeft, top, textWidth, title.height()), Qt::AlignLeft | Qt::AlignVCenter,
                          title.elidedText(index.data(Qt::DisplayRole).toString(), Qt::ElideRight, textWidth));
        painter->setFont(Theme::rowSubtitleFont());
        painter->setPen(Theme::textSecondary());
        painter->drawText(
            QRect(textLeft, top + title.height() + 2, textWidth, subtitle.height()), Qt::AlignLeft | Qt::AlignVCenter,
            subtitle.elidedText(index.data(AppPickerModel::PathRole).toString(), Qt::ElideMiddle, textWidth));
        painter->restore();
    }
};

// The search field's magnifier, drawn inside its left edge.
class SearchField : public QLineEdit {
public:
    using QLineEdit::QLineEdit;

protected:
    void paintEvent(QPaintEvent* event) override {
        // The field paints itself first, or its background would cover the magnifier.
        QLineEdit::paintEvent(event);
        QPainter painter(this);
        // The box is 12 * 1.25 = 15 pixels, so it spans x 9 to 24. The style sheet's left padding
        // of 26 keeps typed text clear of it.
        const qreal box = Symbols::boxForFontSize(12);
        Symbols::paint(painter, QRectF(9, (height() - box) / 2, box, box), Symbol::Magnifyingglass,
                       Theme::textSecondary());
    }
};

// Writes alpha as a fraction from 0 to 1, so opaque white becomes rgba(255,255,255,1).
QString colourCss(const QColor& c) {
    return QStringLiteral("rgba(%1,%2,%3,%4)").arg(c.red()).arg(c.green()).arg(c.blue()).arg(c.alphaF());
}

}  // namespace

AppSelectionView::AppSelectionView(VelmoraService& service, const ApplicationFolders& folders,
                                   QList<AppModel> scannedApps, QWidget* parent)
    : QWidget(parent), service_(service), folders_(folders), entryReader_(new EntryFileReader(folders, this)),
      model_(new AppPickerModel(std::move(scannedApps), this)), search_(new SearchField(this)),
      list_(new QListView(this)), other_(new TextButton(tr("Other…"), Theme::accent(), Theme::font(13), this)),
      done_(new TextButton(tr("Done"), Theme::accent(), Theme::font(13, QFont::DemiBold), this)) {
    // A replaceable callable, with the real dialog as its default; when it is empty, "Other…" does
    // nothing.
    chooseFile = &AppSelectionView::runFileDialog;
    setAccessibleName(tr("Add Sensitive App"));
    setMinimumSize(360, 420);

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    auto* header = new QHBoxLayout;
    header->setContentsMargins(18, 14, 18, 14);
    header->setSpacing(8);
    auto* title = new QLabel(tr("Add Sensitive App"), this);
    title->setFont(Theme::font(15, QFont::DemiBold));
    QPalette tp = title->palette();
    tp.setColor(QPalette::WindowText, Theme::textPrimary());
    title->setPalette(tp);
    header->addWidget(title);
    header->addStretch();
    other_->setAccessibleName(tr("Other"));
    other_->setAccessibleDescription(tr("Choose an app from a file dialog"));
    other_->setToolTip(tr("Choose an app from a file dialog"));
    done_->setToolTip(tr("Close without adding an app"));
    header->addWidget(other_);
    header->addWidget(done_);
    column->addLayout(header);

    auto* divider = new QWidget(this);
    divider->setFixedHeight(1);
    divider->setAutoFillBackground(true);
    QPalette dp = divider->palette();
    dp.setColor(QPalette::Window, Theme::border());
    divider->setPalette(dp);
    column->addWidget(divider);

    search_->setPlaceholderText(tr("Search apps"));
    search_->setAccessibleName(tr("Search apps"));
    search_->setClearButtonEnabled(true);
    search_->setFont(Theme::font(13));
    search_->setFixedHeight(30);
    QPalette sp = search_->palette();
    sp.setColor(QPalette::PlaceholderText, Theme::textSecondary());
    sp.setColor(QPalette::Text, Theme::textPrimary());
    sp.setColor(QPalette::Highlight, Theme::accent());
    sp.setColor(QPalette::HighlightedText, Theme::textPrimary());
    search_->setPalette(sp);
    search_->setStyleSheet(QStringLiteral("QLineEdit { background: %1; color: %2; border: 1px solid %3;"
                                          " border-radius: 8px; padding-left: 26px; padding-right: 4px; }"
                                          "QLineEdit:focus { border: 1px solid %4; }")
                               .arg(colourCss(Theme::surface()), colourCss(Theme::textPrimary()),
                                    colourCss(Theme::border()), colourCss(Theme::withOpacity(Theme::accent(), 0.7))));
    auto* searchRow = new QHBoxLayout;
    searchRow->setContentsMargins(18, 10, 18, 6);
    searchRow->addWidget(search_);
    column->addLayout(searchRow);

    list_->setModel(model_);
    // Built over the same model the list already has, since a view refuses a selection model that
    // belongs to another one.
    auto* selection = new PickerSelectionModel(model_, list_);
    selection->onChosen = [this](const QModelIndex& index) {
        // After the selection call returns: choosing closes the sheet.
        const QString id = index.data(AppPickerModel::IdRole).toString();
        // The id is copied beforehand because a model reset may make the index stale by the time
        // this runs. With this view as context, the call is dropped if the view is destroyed
        // first.
        QMetaObject::invokeMethod(
            this, [this, id] { choose(id); }, Qt::QueuedConnection);
    };
    // setModel() gave the list this selection model, and setSelectionModel() does not delete the
    // one it replaces, so it is fetched before the swap and deleted after.
    QItemSelectionModel* standard = list_->selectionModel();
    list_->setSelectionModel(selection);
    delete standard;
    list_->setItemDelegate(new AppRowDelegate(list_));
    list_->setUniformItemSizes(true);
    list_->setFrameShape(QFrame::NoFrame);
    list_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    list_->setSelectionMode(QAbstractItemView::SingleSelection);
    list_->setMouseTracking(true);
    list_->setAttribute(Qt::WA_Hover);
    list_->setCursor(Qt::PointingHandCursor);
    list_->setAccessibleName(tr("Applications"));
    // The list and its viewport stay unfilled, so the background from paintEvent() shows below the
    // last row.
    list_->setAutoFillBackground(false);
    list_->viewport()->setAutoFillBackground(false);
    list_->setStyleSheet(QStringLiteral(
        "QListView { background: transparent; border: none; outline: 0; }"
        "QScrollBar:vertical { background: transparent; width: 10px; margin: 2px 2px 2px 0; }"
        "QScrollBar::handle:vertical { background: rgba(255,255,255,0.22); border-radius: 3px; min-height: 24px; }"
        "QScrollBar::add-line:vertical, QScrollBar::sub-line:vertical { height: 0; }"
        "QScrollBar::add-page:vertical, QScrollBar::sub-page:vertical { background: transparent; }"));
    column->addWidget(list_, 1);

    setTabOrder(search_, list_);
    setTabOrder(list_, other_);
    setTabOrder(other_, done_);

    connect(search_, &QLineEdit::textChanged, this, [this] { refresh(); });
    connect(list_, &QListView::clicked, this,
            [this](const QModelIndex& index) { choose(index.data(AppPickerModel::IdRole).toString()); });
    connect(other_, &QAbstractButton::clicked, this, [this] { chooseOtherApplication(); });
    connect(done_, &QAbstractButton::clicked, this, [this] { close(); });
    // The guarded list can change while the picker is open; its rows then follow without a new
    // scan.
    connect(&service_, &VelmoraService::guardedBundleIDsChanged, this, [this] { refresh(); });
    search_->installEventFilter(this);
    list_->installEventFilter(this);
    // Fills the list for the first time, as the model starts with no rows.
    refresh();
}

AppSelectionView::~AppSelectionView() = default;

QString AppSelectionView::searchText() const { return search_->text(); }
void AppSelectionView::setSearchText(const QString& text) { search_->setText(text); }

QList<AppModel> AppSelectionView::shownApps() const {
    QList<AppModel> out;
    for (int i = 0; i < model_->rowCount(); ++i)
        out.append(model_->app(i));
    return out;
}

// With an empty search no row is made current here, so Return adds nothing until the user moves to
// a row. A current row that survived the refilter is kept.
void AppSelectionView::refresh() {
    model_->refilter(service_.guardedBundleIDs(), search_->text());
    // With a search typed, the best match is ready for Return.
    if (!search_->text().isEmpty() && model_->rowCount() > 0 && !list_->currentIndex().isValid())
        list_->setCurrentIndex(model_->index(0));
}

// Hides QWidget::close() and does not call it: taking the view off the screen is left to the
// owner's callback.
void AppSelectionView::close() {
    if (dismiss)
        dismiss();
}

void AppSelectionView::choose(const QString& id) {
    // An index that is no longer valid yields an empty string, which ends here without adding or
    // closing.
    if (id.isEmpty())
        return;
    service_.addGuardedBundleID(id);
    // Stays last, because the dismiss callback may destroy this view.
    close();
}

// Folders under the home directory go to the sidebar, and the first other one of kind Folder
// becomes the start. With /home/u/apps and /usr/share/applications, the sidebar gets the former
// and the dialog opens in the latter.
AppFileDialogSettings AppSelectionView::fileDialogSettings(const ApplicationFolders& folders) {
    AppFileDialogSettings s;
    s.acceptLabel = tr("Add");
    s.message = tr("Choose an app to add to the guarded list.");
    s.nameFilter = tr("Applications (*.desktop)");
    // The trailing slash stops a home of /home/u from also claiming /home/u2/apps.
    const QString home = QDir::homePath() + u'/';
    for (const QString& folder : folders.folders()) {
        if (folder.startsWith(home)) {
            s.sidebarFolders.append(folder);
            continue;
        }
        if (s.startFolder.isEmpty() && folders.kind(folder) == ApplicationFolders::Kind::Folder)
            s.startFolder = folder;
    }
    // With no start found outside the home directory, the first home folder serves, or the home
    // directory itself when there is none.
    if (s.startFolder.isEmpty())
        s.startFolder = s.sidebarFolders.value(0, QDir::homePath());
    return s;
}

std::optional<QUrl> AppSelectionView::runFileDialog(QWidget* parent, const AppFileDialogSettings& settings) {
    QFileDialog dialog(parent, settings.message, settings.startFolder);
    dialog.setWindowModality(Qt::WindowModal);
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setNameFilter(settings.nameFilter);
    dialog.setLabelText(QFileDialog::Accept, settings.acceptLabel);
    QList<QUrl> sidebar;
    for (const QString& folder : settings.sidebarFolders)
        sidebar.append(QUrl::fromLocalFile(folder));
    sidebar.append(QUrl::fromLocalFile(settings.startFolder));
    dialog.setSidebarUrls(sidebar);
    // exec() runs its own event loop, so signals such as a change of the guarded list still arrive
    // while the dialog is open. A cancelled dialog gives nullopt.
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    const QList<QUrl> chosen = dialog.selectedUrls();
    if (chosen.isEmpty())
        return std::nullopt;
    return chosen.first();
}

void AppSelectionView::chooseOtherApplication() {
    if (!chooseFile)
        return;
    const std::optional<QUrl> url = chooseFile(this, fileDialogSettings(folders_));
    if (!url)
        return;
    // The chosen file is read on a worker thread: it may be anywhere, on any file system.
    entryReader_->read(*url, nullptr, [this](std::optional<AppModel> app) {
        // Runs once the read has finished, not during this call. A file that gives no record, or
        // one without an id, leaves the picker open and the guarded list untouched.
        if (!app || app->id.isEmpty())
            return;
        service_.addGuardedBundleID(app->id);
        close();
    });
}

void AppSelectionView::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // Puts the cursor in the search field at each showing, so typing filters at once.
    search_->setFocus(Qt::OtherFocusReason);
}

// Sees the keys of the search field and the list before they do; returning true keeps a key from
// them.
bool AppSelectionView::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::KeyPress)
        return QWidget::eventFilter(watched, event);
    auto* key = static_cast<QKeyEvent*>(event);
    if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
        const QModelIndex current = list_->currentIndex();
        if (current.isValid())
            choose(current.data(AppPickerModel::IdRole).toString());
        // Consumed even with no current row, so Return goes no further than this filter.
        return true;
    }
    if (watched == search_) {
        switch (key->key()) {
        case Qt::Key_Up:
        case Qt::Key_Down:
        case Qt::Key_PageUp:
        case Qt::Key_PageDown: {
            // Arrows move through the list while typing goes on in the field.
            if (!list_->currentIndex().isValid() && model_->rowCount() > 0) {
                // The first key only enters the list at row 0. Passing it on as well could move
                // past the best match.
                list_->setCurrentIndex(model_->index(0));
                return true;
            }
            // The copy comes back through this filter, but with list_ as the watched object, so it
            // skips this branch and reaches the list instead of looping. Focus stays in the field.
            QKeyEvent copy(key->type(), key->key(), key->modifiers(), key->text());
            QCoreApplication::sendEvent(list_, &copy);
            return true;
        }
        // Other keys, Home and End among them, stay with the text field for editing.
        default:
            break;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void AppSelectionView::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), Theme::background());
}
