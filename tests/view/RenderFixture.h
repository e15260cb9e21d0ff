#pragma once

#include <gtest/gtest.h>
#include <QApplication>
#include <QHeaderView>
#include <QImage>
#include <QPainter>
#include <QPixmap>
#include <functional>

#include "catalogue/Catalogue.h"
#include "catalogue/ColumnLayout.h"
#include "view/CellLayout.h"
#include "view/ReplayListDelegate.h"
#include "view/ReplayListModel.h"
#include "view/ReplayListView.h"

namespace tallowin::test {

// Colours no two roles share, so a pixel tells what was drawn there.
inline const QColor kBase(255, 255, 255);
inline const QColor kText(0, 0, 0);
inline const QColor kHighlight(0, 0, 160);
inline const QColor kHighlightText(255, 255, 0);
inline const QColor kButton(200, 200, 200);
inline const QColor kMidlight(230, 220, 210);

// Solid squares stand for the pictures: 0 Protoss red, 1 Terran green, 2 Zerg blue,
// 3 Brood War magenta, 4 StarCraft cyan.
inline QColor PictureColour(int index) {
    static const QColor colours[] = {Qt::red, Qt::green, Qt::blue, Qt::magenta, Qt::cyan};
    return index >= 0 && index < 5 ? colours[index] : QColor(Qt::darkGray);
}

inline QPixmap SquarePicture(int index) {
    QPixmap pixmap(kPictureSize, kPictureSize);
    pixmap.fill(PictureColour(index));
    return pixmap;
}

inline QRgb Rgb(const QColor& c) { return c.rgb(); }

// A list of designed column widths with a fixed font and palette, on the offscreen platform.
struct ListFixture {
    Catalogue catalogue;
    ReplayListModel model{catalogue};
    ReplayListView view;
    int pictureCalls = 0;
    std::function<QPixmap(int)> pictures = SquarePicture;

    explicit ListFixture(QSize size = {1000, 420}) {
        QFont font(QStringLiteral("DejaVu Sans"));
        font.setPixelSize(11);
        // Text pixels then take exactly the pen's colour.
        font.setStyleStrategy(QFont::NoAntialias);
        view.setFont(font);
        QPalette palette = view.palette();
        for (auto group : {QPalette::Active, QPalette::Inactive}) {
            palette.setColor(group, QPalette::Base, kBase);
            palette.setColor(group, QPalette::Text, kText);
            palette.setColor(group, QPalette::Highlight, kHighlight);
            palette.setColor(group, QPalette::HighlightedText, kHighlightText);
            palette.setColor(group, QPalette::Button, kButton);
            palette.setColor(group, QPalette::Midlight, kMidlight);
        }
        view.setPalette(palette);
        view.setModel(&model);
        view.header()->setStretchLastSection(false);
        for (int column = 0; column < kColumnCount; ++column)
            view.header()->resizeSection(column, kDesignedWidths[static_cast<unsigned>(column)]);
        view.SetPictureSource([this](int index) {
            ++pictureCalls;
            return pictures(index);
        });
        view.resize(size);
        view.show();
    }

    int LineHeight() const { return QFontMetrics(view.font()).height(); }

    TReplayEntry& Add() { return catalogue.AppendEntry(); }

    void Focus() {
        QApplication::setActiveWindow(&view);
        view.setFocus();
        ASSERT_TRUE(view.hasFocus());
    }

    void SelectRow(int row) {
        view.selectionModel()->select(model.index(row, 0),
                                      QItemSelectionModel::Select | QItemSelectionModel::Rows);
    }

    QImage Render() {
        QImage image(view.viewport()->size(), QImage::Format_RGB32);
        image.fill(Qt::gray);
        view.viewport()->render(&image);
        return image;
    }

    // The cell of a row and column as the list lays it out.
    CellRects Cell(int row, int column, bool picture = false) const {
        const QHeaderView* header = view.header();
        return CellRectsFor(column, header->sectionViewportPosition(column),
                            header->sectionSize(column), row * kRowHeight, kRowHeight, picture);
    }
};

}  // namespace tallowin::test
