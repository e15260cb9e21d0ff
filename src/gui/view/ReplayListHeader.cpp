#include "view/ReplayListHeader.h"

#include <QMouseEvent>
#include <algorithm>
#include <string>

#include "catalogue/DateTime.h"
#include "view/CellLayout.h"

namespace tallowin {
namespace {

bool Resizable(int column) { return kColumns[static_cast<unsigned>(column)].Resizable; }

// A one-line text starts 6 pixels into its cell; past its end come a margin of 4 and the
// column's grid line.
constexpr int kTextLeft = 6;
constexpr int kTextRight = 4 + 1;

// The sample with every digit turned into the font's widest one.
QString WidestDigits(std::string_view sample, const QFontMetrics& metrics) {
    QChar widest = QLatin1Char('0');
    for (char digit = '1'; digit <= '9'; ++digit)
        if (metrics.horizontalAdvance(QLatin1Char(digit)) > metrics.horizontalAdvance(widest))
            widest = QLatin1Char(digit);
    QString text = QString::fromLatin1(sample.data(), static_cast<qsizetype>(sample.size()));
    for (QChar& ch : text)
        if (ch.isDigit()) ch = widest;
    return text;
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
    FitFixedColumns();
}

void ReplayListHeader::ApplyLayout(const ColumnLayout& layout) {
    if (count() < kColumnCount) return;
    applying_ = true;
    for (int position = 0; position < kColumnCount; ++position) {
        const int column = layout.ColumnAt(position);
        moveSection(visualIndex(column), position);
    }
    for (int column = 0; column < kColumnCount; ++column) {
        givenWidths_[static_cast<std::size_t>(column)] = layout.Width(column);
        resizeSection(column, std::max(layout.Width(column), FittingWidth(column)));
    }
    applying_ = false;
}

ColumnLayout ReplayListHeader::CurrentLayout() const {
    ColumnLayout layout;
    for (int position = 0; position < kColumnCount && position < count(); ++position)
        layout.MoveTo(logicalIndex(position), position);
    for (int column = 0; column < kColumnCount && column < count(); ++column)
        layout.SetWidth(column, Resizable(column) ? sectionSize(column)
                                                  : givenWidths_[static_cast<std::size_t>(column)]);
    return layout;
}

int ReplayListHeader::FittingWidth(int column) const {
    // The list's font: the header may carry a font of its own.
    const QFontMetrics metrics = parentWidget() ? parentWidget()->fontMetrics() : fontMetrics();
    std::string sample;
    switch (column) {
        case kColDate: {
            TDateTime date = 0;
            TryEncodeDate(2000, 10, 28, date);
            sample = DateToStr(date);
            break;
        }
        case kColSize:
            sample = "9999K";
            break;
        case kColType: {
            int widest = 0;
            for (const char* type : {"1x1", "2x2", "3x3", "4x4"})
                widest = std::max(widest, metrics.horizontalAdvance(QLatin1String(type)));
            return kTextLeft + widest + kTextRight;
        }
        case kColLength:
            sample = LengthText(0);
            break;
        default:
            return 0;
    }
    return kTextLeft + metrics.horizontalAdvance(WidestDigits(sample, metrics)) + kTextRight;
}

void ReplayListHeader::FitFixedColumns() {
    if (count() < kColumnCount) return;
    applying_ = true;
    for (int column = 0; column < kColumnCount; ++column)
        if (!Resizable(column))
            resizeSection(column, std::max(givenWidths_[static_cast<std::size_t>(column)],
                                           FittingWidth(column)));
    applying_ = false;
}

void ReplayListHeader::changeEvent(QEvent* event) {
    QHeaderView::changeEvent(event);
    if (event->type() == QEvent::FontChange) FitFixedColumns();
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
