#pragma once

#include <QHeaderView>
#include <functional>

#include "catalogue/ColumnLayout.h"

namespace tallowin {

// The list's header: Filename cannot be dragged (others may be dropped in front of it), Date,
// Size, Type and Length cannot be resized, and a column made narrower than 15 pixels springs
// back to the width saved in the catalogue file.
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

    QSize sizeHint() const override;
    void setModel(QAbstractItemModel* model) override;

protected:
    void mousePressEvent(QMouseEvent* event) override;

private:
    void ReplayListColumnResize(int column, int oldWidth, int newWidth);
    void ApplyResizeModes();

    std::function<int(int)> savedWidth_;
    bool applying_ = false;
};

}  // namespace tallowin
