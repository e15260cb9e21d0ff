#pragma once

#include <QWidget>

#include "catalogue/ReplayEntry.h"

namespace tallowin {

// The 5 by 8 array of colour cells of the rating colour menu, drawn from the colour table.
// The picked cell is framed; the cell under the mouse (or chosen with the arrow keys) is
// raised. Each cell's tooltip is its colour's name.
class ColorGrid final : public QWidget {
    Q_OBJECT

public:
    static constexpr int kCellSize = 18;
    static constexpr int kSwatchSize = 12;
    static constexpr int kMargin = 4;

    explicit ColorGrid(QWidget* parent = nullptr);

    // The framed cell, -1 for none.
    int Highlighted() const { return highlighted_; }
    void SetHighlighted(int cell);

    // The cell at a point of the widget, -1 between or outside the cells.
    int CellAt(QPoint point) const;
    QRect CellRect(int cell) const;
    QString ToolTipAt(QPoint point) const;

    QSize sizeHint() const override;

signals:
    void cellClicked(int cell);

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void SetHot(int cell);

    int highlighted_ = -1;
    int hot_ = -1;
};

// A Qt colour from a Windows colour value (red in the low byte) and back.
QColor ToQColor(TColor color);
TColor FromQColor(const QColor& color);

}  // namespace tallowin
