#pragma once

#include <QTreeView>
#include <functional>

#include "view/PictureSource.h"

namespace tallowin {

class ReplayListDelegate;

// The catalogue list: one 96-pixel row per entry, several rows selectable, grid lines, the
// Filename column indented by one tree level. It fills each row by its selection state, draws
// the grid, the tree lines and the Platform picture, hands every visible cell to the delegate
// and outlines the focused row. Headers may be replaced through setHeader.
class ReplayListView final : public QTreeView {
    Q_OBJECT

public:
    explicit ReplayListView(QWidget* parent = nullptr);

    ReplayListDelegate& Delegate() const { return *delegate_; }

    // Pictures for the Platform column and, through the delegate, the race pictures; the
    // shared image list unless replaced.
    void SetPictureSource(PictureSource source);

    // Lays the rows out now rather than at the next pass of the event loop. A paint that came
    // first would lay them out itself and then ask for the whole list to be painted again.
    void LayOutNow() { executeDelayedItemsLayout(); }

    // Told, after the paint, that a cell could not be drawn ("Error Painting Node"); called once
    // until a paint of the whole list succeeds again. By default a plain message box.
    void SetPaintFailureHandler(std::function<void(const QString&)> handler);

signals:
    // After every complete paint of the list.
    void painted();

protected:
    void paintEvent(QPaintEvent* event) override;
    void drawRow(QPainter* painter, const QStyleOptionViewItem& option,
                 const QModelIndex& index) const override;
    bool viewportEvent(QEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void selectionChanged(const QItemSelection& selected,
                          const QItemSelection& deselected) override;

private:
    void DrawFocusRect(QPainter& painter, int rowTop, int rowHeight) const;
    void ReportPaintFailure();
    // Where the rows end in the viewport (0 without rows): the list paints the rest itself.
    int RowsBottom() const;

    ReplayListDelegate* delegate_;
    PictureSource pictures_;
    std::function<void(const QString&)> failureHandler_;
    bool failureReported_ = false;
};

}  // namespace tallowin
