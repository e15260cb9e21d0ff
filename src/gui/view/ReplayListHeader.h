#pragma once

#include <QHeaderView>
#include <array>
#include <functional>

#include "catalogue/ColumnLayout.h"

namespace tallowin {

// The list's header: Filename cannot be dragged (others may be dropped in front of it), Date,
// Size, Type and Length cannot be resized, and a column made narrower than 15 pixels springs
// back to the width saved in the catalogue file.
//
// Since the user cannot widen Date, Size, Type and Length, each is shown at least as wide as its
// widest text needs in the list's font; the layout keeps (and the file gets) the width it was
// given, so a copy of the program with a narrower font reads back the designed widths.
class ReplayListHeader final : public QHeaderView {
    Q_OBJECT

public:
    static constexpr int kSpringBackBelow = 15;
    static constexpr int kHeight = 18;

    explicit ReplayListHeader(QWidget* parent = nullptr);

    // Where a column that became too narrow takes its width from.
    void SetSavedWidthSource(std::function<int(int column)> source) { savedWidth_ = std::move(source); }

    // Puts the sections in the layout's order and widths, without the spring-back rule (as the
    // catalogue is loaded, not resized by the user).
    void ApplyLayout(const ColumnLayout& layout);
    ColumnLayout CurrentLayout() const;

    // Width a fixed column needs for its widest text ("00/00/00", "9999K", "4x4", "0:00:00" in
    // the widest digits) with the cell's padding, in the list's font; 0 for other columns.
    int FittingWidth(int column) const;

    QSize sizeHint() const override;
    void setModel(QAbstractItemModel* model) override;

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void ReplayListColumnResize(int column, int oldWidth, int newWidth);
    void ApplyResizeModes();
    void FitFixedColumns();

    std::function<int(int)> savedWidth_;
    // Widths of the fixed columns as the layout gave them, before fitting.
    std::array<int, kColumnCount> givenWidths_ = kDesignedWidths;
    bool applying_ = false;
};

}  // namespace tallowin
