#include "view/ReplayListView.h"

#include <QApplication>
#include <QHeaderView>
#include <QPaintEngine>
#include <QPaintEvent>
#include <QPainter>

#include "catalogue/ColumnLayout.h"
#include "desktop/Prompter.h"
#include "view/CellLayout.h"
#include "view/ImageList.h"
#include "view/ReplayListDelegate.h"
#include "view/ReplayListHeader.h"
#include "view/ReplayListModel.h"

namespace tallowin {
namespace {

const char* const kPaintFailure = "Error Painting Node";

}  // namespace

ReplayListView::ReplayListView(QWidget* parent)
    : QTreeView(parent), delegate_(new ReplayListDelegate(this)) {
    setItemDelegate(delegate_);
    setUniformRowHeights(true);
    setSelectionMode(ExtendedSelection);
    setSelectionBehavior(SelectRows);
    setRootIsDecorated(true);
    setIndentation(kIndentation);
    setItemsExpandable(false);
    setExpandsOnDoubleClick(false);
    setAllColumnsShowFocus(true);
    setHeaderHidden(false);
    header()->setFixedHeight(ReplayListHeader::kHeight);
    header()->setStretchLastSection(false);
    // Every row fills its whole width, so the background Qt would fill under the rows first is
    // painted over at once: a second pass over every pixel of the list at each repaint.
    // paintEvent fills only what lies below the last row.
    viewport()->setAttribute(Qt::WA_OpaquePaintEvent);
    // Pictures in the screen's own pixels, so they stay sharp on a scaled screen.
    SetPictureSource(
        [this](int index) { return IL().Pixmap(index, kPictureSize, devicePixelRatioF()); });
    failureHandler_ = [this](const QString& text) {
        QtPrompter().Message(this, Prompter::Icon::None, QApplication::applicationName(), text,
                             QMessageBox::Ok, QMessageBox::Ok);
    };
}

void ReplayListView::SetPictureSource(PictureSource source) {
    pictures_ = source;
    delegate_->SetPictureSource(std::move(source));
}

void ReplayListView::SetPaintFailureHandler(std::function<void(const QString&)> handler) {
    failureHandler_ = std::move(handler);
}

void ReplayListView::paintEvent(QPaintEvent* event) {
    const QRegion below = event->region().intersected(
        QRect(0, RowsBottom(), viewport()->width(), viewport()->height()));
    if (!below.isEmpty()) {
        QPainter painter(viewport());
        for (const QRect& part : below) painter.fillRect(part, viewport()->palette().base());
    }
    QTreeView::paintEvent(event);
    const bool failed = delegate_->TakeFailure();
    // A message box opened inside the paint would make the list repaint behind it, fail again
    // and open another: the message waits until the paint is over, and is shown once until a
    // paint of the whole list goes through.
    if (failed && !failureReported_) {
        failureReported_ = true;
        QMetaObject::invokeMethod(this, &ReplayListView::ReportPaintFailure, Qt::QueuedConnection);
    } else if (!failed && QRegion(viewport()->rect()).subtracted(event->region()).isEmpty()) {
        failureReported_ = false;
    }
    emit painted();
}

int ReplayListView::RowsBottom() const {
    const QAbstractItemModel* rows = model();
    const int count = rows ? rows->rowCount(rootIndex()) : 0;
    if (count == 0) return 0;
    // Any column the header shows gives the row's place.
    const int column = header()->logicalIndexAt(0);
    const QRect last = visualRect(rows->index(count - 1, column < 0 ? 0 : column, rootIndex()));
    // When the row has no place to tell, the whole list is filled first, as Qt would.
    return last.isValid() ? last.bottom() + 1 : 0;
}

void ReplayListView::ReportPaintFailure() {
    if (failureHandler_) failureHandler_(QString::fromLatin1(kPaintFailure));
}

void ReplayListView::drawRow(QPainter* painter, const QStyleOptionViewItem& option,
                             const QModelIndex& index) const {
    const bool selected =
        selectionModel() && selectionModel()->isRowSelected(index.row(), index.parent());
    const RowState state = RowStateOf(selected, hasFocus());
    const QPalette& colours = palette();
    const int rowTop = option.rect.top();
    const int rowHeight = option.rect.height();
    const int viewportWidth = viewport()->width();

    painter->fillRect(QRect(0, rowTop, viewportWidth, rowHeight),
                      SystemColor(RowFill(state), colours));

    // The delegate tells the row's state from these flags alone.
    QStyleOptionViewItem cellOption = option;
    cellOption.palette = colours;
    cellOption.font = font();
    cellOption.state.setFlag(QStyle::State_Selected, selected);
    cellOption.state.setFlag(QStyle::State_Active, hasFocus());

    const QHeaderView* columns = header();
    const QColor grid = colours.color(QPalette::Midlight);
    for (int visual = 0; visual < columns->count(); ++visual) {
        const int column = columns->logicalIndex(visual);
        if (columns->isSectionHidden(column)) continue;
        const int left = columns->sectionViewportPosition(column);
        const int width = columns->sectionSize(column);
        if (width <= 0 || left + width <= 0 || left >= viewportWidth) continue;

        const int right = left + width - 1;
        const int bottom = rowTop + rowHeight - 1;
        painter->setPen(grid);
        painter->drawLine(left, bottom, right, bottom);
        painter->drawLine(right, rowTop, right, bottom);

        const QModelIndex cellIndex = index.siblingAtColumn(column);
        const int picture = cellIndex.data(ReplayListModel::PictureRole).toInt();
        const CellRects cell = CellRectsFor(column, left, width, rowTop, rowHeight, picture >= 0);
        painter->save();
        painter->setClipRect(
            QRect(cell.clip.left, cell.clip.top, cell.clip.Width(), cell.clip.Height()),
            Qt::IntersectClip);
        if (column == kColFilename)
            drawBranches(
                painter,
                QRect(cell.clip.left + kCellMargin, rowTop, kIndentation, cell.clip.Height()),
                index);
        if (picture >= 0 && pictures_) {
            const PixelPoint at = CellPicturePosition(cell, rowTop);
            painter->drawPixmap(QRect(at.x, at.y, kPictureSize, kPictureSize), pictures_(picture));
        }
        painter->restore();
        cellOption.rect = QRect(left, rowTop, width, rowHeight);
        itemDelegateForIndex(cellIndex)->paint(painter, cellOption, cellIndex);
    }

    if (currentIndex().isValid() && currentIndex().row() == index.row())
        DrawFocusRect(*painter, rowTop, rowHeight);
}

void ReplayListView::DrawFocusRect(QPainter& painter, int rowTop, int rowHeight) const {
    int total = 0;
    for (int column = 0; column < kColumnCount && column < header()->count(); ++column)
        total += header()->sectionSize(column);
    const PixelRect r = FocusRect(rowTop, rowHeight, total, header()->offset());
    if (r.Width() <= 0 || r.Height() <= 0) return;
    // A checkered outline inverted on the row, so it shows on any background.
    painter.save();
    painter.setCompositionMode(QPainter::RasterOp_SourceXorDestination);
    const QBrush dots(Qt::white, Qt::Dense4Pattern);
    painter.setBrushOrigin(0, 0);
    painter.fillRect(QRect(r.left, r.top, r.Width(), 1), dots);
    if (r.Height() > 1) painter.fillRect(QRect(r.left, r.bottom - 1, r.Width(), 1), dots);
    if (r.Height() > 2) {
        painter.fillRect(QRect(r.left, r.top + 1, 1, r.Height() - 2), dots);
        if (r.Width() > 1) painter.fillRect(QRect(r.right - 1, r.top + 1, 1, r.Height() - 2), dots);
    }
    painter.restore();
}

bool ReplayListView::viewportEvent(QEvent* event) {
    // The list shows no hints, for cells or anything else.
    if (event->type() == QEvent::ToolTip) return true;
    return QTreeView::viewportEvent(event);
}

// The row colours depend on the focus and the selection, across the full width of the list.
void ReplayListView::focusInEvent(QFocusEvent* event) {
    QTreeView::focusInEvent(event);
    viewport()->update();
}

void ReplayListView::focusOutEvent(QFocusEvent* event) {
    QTreeView::focusOutEvent(event);
    viewport()->update();
}

void ReplayListView::selectionChanged(const QItemSelection& selected,
                                      const QItemSelection& deselected) {
    QTreeView::selectionChanged(selected, deselected);
    viewport()->update();
}

}  // namespace tallowin
