/*
 * Draws the colour menu's grid of cells from kColorCells, maps points to cells and cells to
 * rectangles, and turns mouse and keyboard input into a raised cell (hot_) and cellClicked
 * signals. highlighted_ is the framed cell that the owner sets; both are -1 for none, and each
 * change goes through a setter that schedules a repaint. Also converts between Qt colours and the
 * byte-packed TColor.
 */
#include "starcraft/ColorGrid.h"

#include <QHelpEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QToolTip>

#include "starcraft/ColorCells.h"

namespace tallowin {

// The low three bytes are red, green and blue: 0x00804020 gives red 32, green 64 and blue 128.
QColor ToQColor(TColor color) {
    return QColor(static_cast<int>(color & 0xFF), static_cast<int>((color >> 8) & 0xFF),
                  static_cast<int>((color >> 16) & 0xFF));
}

TColor FromQColor(const QColor& color) {
    // toRgb first, so that a colour held as HSV or in another spec still gives RGB channels.
    const QColor rgb = color.toRgb();
    return RgbColor(static_cast<unsigned>(rgb.red()), static_cast<unsigned>(rgb.green()),
                    static_cast<unsigned>(rgb.blue()));
}

ColorGrid::ColorGrid(QWidget* parent) : QWidget(parent) {
    // Mouse tracking delivers moves with no button pressed, which raise the cell under the
    // pointer; strong focus lets the arrow keys reach keyPressEvent.
    setMouseTracking(true);
    setFocusPolicy(Qt::StrongFocus);
    setFixedSize(sizeHint());
}

QSize ColorGrid::sizeHint() const {
    // The cells touch one another, so each dimension is 18 pixels per cell plus a 4-pixel margin
    // on either side.
    return {2 * kMargin + kColorCellColumns * kCellSize, 2 * kMargin + kColorCellRows * kCellSize};
}

void ColorGrid::SetHighlighted(int cell) {
    highlighted_ = (cell >= 0 && cell < kColorCellCount) ? cell : -1;
    update();
}

QRect ColorGrid::CellRect(int cell) const {
    // Row-major order: cell n sits at column n % columns and row n / columns, 18 pixels per step
    // from the margin.
    return {kMargin + (cell % kColorCellColumns) * kCellSize,
            kMargin + (cell / kColorCellColumns) * kCellSize, kCellSize, kCellSize};
}

int ColorGrid::CellAt(QPoint point) const {
    const int x = point.x() - kMargin;
    const int y = point.y() - kMargin;
    // Returns before dividing because integer division rounds towards zero: -5 / 18 would give
    // column 0 for a point in the left margin.
    if (x < 0 || y < 0) return -1;
    const int column = x / kCellSize;
    const int row = y / kCellSize;
    if (column >= kColorCellColumns || row >= kColorCellRows) return -1;
    return row * kColorCellColumns + column;
}

QString ColorGrid::ToolTipAt(QPoint point) const {
    const int cell = CellAt(point);
    return cell < 0 ? QString()
                    : QString::fromLatin1(kColorCells[static_cast<unsigned>(cell)].Name);
}

bool ColorGrid::event(QEvent* event) {
    if (event->type() == QEvent::ToolTip) {
        const auto* help = static_cast<QHelpEvent*>(event);
        const int cell = CellAt(help->pos());
        if (cell < 0) {
            QToolTip::hideText();
        } else {
            // Passing the cell's rectangle makes Qt hide the tip once the pointer leaves that
            // cell, so the next cell shows its own name; returning true keeps the base class from
            // showing the widget's tooltip.
            QToolTip::showText(help->globalPos(), ToolTipAt(help->pos()), this, CellRect(cell),
                               toolTipDuration());
        }
        return true;
    }
    return QWidget::event(event);
}

void ColorGrid::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    const QPalette& pal = palette();
    for (int cell = 0; cell < kColorCellCount; ++cell) {
        const QRect box = CellRect(cell);
        // The framed cell gets a lightened highlight fill, inset by one pixel, inside a
        // highlight-coloured frame.
        if (cell == highlighted_) {
            painter.fillRect(box.adjusted(1, 1, -1, -1),
                             pal.color(QPalette::Highlight).lighter(170));
            painter.setPen(pal.color(QPalette::Highlight));
            painter.drawRect(box.adjusted(1, 1, -2, -2));
        }
        if (cell == hot_) {
            painter.setPen(pal.color(QPalette::Light));
            painter.drawLine(box.topLeft(), box.topRight() - QPoint(1, 0));
            painter.drawLine(box.topLeft(), box.bottomLeft() - QPoint(0, 1));
            painter.setPen(pal.color(QPalette::Dark));
            painter.drawLine(box.bottomLeft(), box.bottomRight());
            painter.drawLine(box.topRight(), box.bottomRight());
        }
        // Centres the swatch: (18 - 12) / 2 = 3 pixels on each side; its frame is drawn one pixel
        // smaller because a one-pixel pen draws the right and bottom edges outside the rectangle.
        const int inset = (kCellSize - kSwatchSize) / 2;
        const QRect swatch(box.left() + inset, box.top() + inset, kSwatchSize, kSwatchSize);
        painter.fillRect(swatch, ToQColor(kColorCells[static_cast<unsigned>(cell)].Color));
        painter.setPen(pal.color(QPalette::Mid));
        painter.drawRect(swatch.adjusted(0, 0, -1, -1));
    }
}

void ColorGrid::SetHot(int cell) {
    // Repaints only on a change of cell, so moves within one cell cost nothing.
    if (cell == hot_) return;
    hot_ = cell;
    update();
}

void ColorGrid::mouseMoveEvent(QMouseEvent* event) { SetHot(CellAt(event->position().toPoint())); }

void ColorGrid::mouseReleaseEvent(QMouseEvent* event) {
    const int cell = CellAt(event->position().toPoint());
    // A click counts on the left button's release over a cell, whichever cell the press was on.
    if (event->button() == Qt::LeftButton && cell >= 0) emit cellClicked(cell);
}

void ColorGrid::keyPressEvent(QKeyEvent* event) {
    // Keys start from the raised cell, else the framed one, else cell 0.
    const int current = hot_ >= 0 ? hot_ : (highlighted_ >= 0 ? highlighted_ : 0);
    const int column = current % kColorCellColumns;
    const int row = current / kColorCellColumns;
    const auto at = [](int r, int c) { return r * kColorCellColumns + c; };
    switch (event->key()) {
        case Qt::Key_Left:
            // Left and Right wrap within the row: from column 0, Left goes to the last column.
            SetHot(at(row, (column + kColorCellColumns - 1) % kColorCellColumns));
            return;
        case Qt::Key_Right:
            SetHot(at(row, (column + 1) % kColorCellColumns));
            return;
        // Past the first or the last row the key goes on to the menu and its other items.
        case Qt::Key_Up:
            if (hot_ < 0 || row == 0) break;
            SetHot(at(row - 1, column));
            return;
        case Qt::Key_Down:
            if (hot_ >= 0 && row == kColorCellRows - 1) break;
            // With no raised cell yet, the first Down raises the starting cell itself: with cell 5
            // framed and none raised, Down raises 5.
            SetHot(hot_ < 0 ? current : at(row + 1, column));
            return;
        case Qt::Key_Return:
        case Qt::Key_Enter:
        case Qt::Key_Space:
            // The keyboard picks only a raised cell.
            if (hot_ < 0) break;
            emit cellClicked(hot_);
            return;
        default:
            break;
    }
    QWidget::keyPressEvent(event);
}

void ColorGrid::leaveEvent(QEvent* event) {
    SetHot(-1);
    QWidget::leaveEvent(event);
}

void ColorGrid::showEvent(QShowEvent* event) {
    // Each showing starts with no raised cell, whichever cell was raised when the menu last
    // closed.
    hot_ = -1;
    QWidget::showEvent(event);
}

}  // namespace tallowin
