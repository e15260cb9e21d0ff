#include "view/ReplayListHeader.h"

#include <QMouseEvent>

namespace tallowin {
namespace {

bool Resizable(int column) {
    return column != kColDate && column != kColSize && column != kColType && column != kColLength;
}

}  // namespace

ReplayListHeader::ReplayListHeader(QWidget* parent) : QHeaderView(Qt::Horizontal, parent) {
    setSectionsMovable(true);
    // A tree view keeps its first column in place by refusing any drop before it; here only
    // dragging Filename itself is refused (mousePressEvent).
    setFirstSectionMovable(true);
    setSectionsClickable(true);
    setSortIndicatorShown(false);
    setHighlightSections(false);
    setStretchLastSection(false);
    setMinimumSectionSize(0);
    setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    connect(this, &QHeaderView::sectionResized, this, &ReplayListHeader::ReplayListColumnResize);
    connect(this, &QHeaderView::sectionCountChanged, this, &ReplayListHeader::ApplyResizeModes);
}

QSize ReplayListHeader::sizeHint() const {
    QSize size = QHeaderView::sizeHint();
    size.setHeight(kHeight);
    return size;
}

void ReplayListHeader::setModel(QAbstractItemModel* model) {
    QHeaderView::setModel(model);
    // QTreeView::setHeader turns both off again (a tree view sorts only when asked to); the
    // model is set after the header, and every column of this list sorts on a click.
    setFirstSectionMovable(true);
    setSectionsClickable(true);
}

void ReplayListHeader::ApplyResizeModes() {
    for (int column = 0; column < count(); ++column)
        setSectionResizeMode(column, Resizable(column) ? Interactive : Fixed);
}

void ReplayListHeader::ApplyLayout(const ColumnLayout& layout) {
    if (count() < kColumnCount) return;
    applying_ = true;
    for (int position = 0; position < kColumnCount; ++position) {
        const int column = layout.ColumnAt(position);
        moveSection(visualIndex(column), position);
    }
    for (int column = 0; column < kColumnCount; ++column) resizeSection(column, layout.Width(column));
    applying_ = false;
}

ColumnLayout ReplayListHeader::CurrentLayout() const {
    ColumnLayout layout;
    for (int position = 0; position < kColumnCount && position < count(); ++position)
        layout.MoveTo(logicalIndex(position), position);
    for (int column = 0; column < kColumnCount && column < count(); ++column)
        layout.SetWidth(column, sectionSize(column));
    return layout;
}

void ReplayListHeader::mousePressEvent(QMouseEvent* event) {
    // Filename stays where it is: a press on it may click or resize, never drag.
    const bool onFilename = logicalIndexAt(event->position().toPoint()) == kColFilename;
    if (onFilename) setSectionsMovable(false);
    QHeaderView::mousePressEvent(event);
    if (onFilename) setSectionsMovable(true);
}

void ReplayListHeader::ReplayListColumnResize(int column, int /*oldWidth*/, int newWidth) {
    if (applying_ || newWidth >= kSpringBackBelow) return;
    const int saved = savedWidth_ ? savedWidth_(column) : kDesignedWidths[static_cast<unsigned>(column)];
    // Applying a saved width below the limit would come back here; apply it once and keep it.
    applying_ = true;
    resizeSection(column, saved);
    applying_ = false;
}

}  // namespace tallowin
