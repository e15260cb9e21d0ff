#pragma once

#include <QStyledItemDelegate>

#include "catalogue/ReplayEntry.h"
#include "view/CellLayout.h"
#include "view/PictureSource.h"
#include "view/ShapedText.h"

namespace tallowin {

// Draws the content of the list's cells: texts on opaque boxes, the players with their race
// pictures, the wrapped Map and Comments, the rating bar with inverted digits. Texts come from
// the model's DisplayRole (and PlayerNamesRole), the rest from the entry of EntryRole; every
// position and colour comes from CellLayout, this class only applies them.
class ReplayListDelegate final : public QStyledItemDelegate {
    Q_OBJECT

public:
    explicit ReplayListDelegate(QObject* parent = nullptr);

    void SetPictureSource(PictureSource source) { pictures_ = std::move(source); }

    // The two ends of the rating bar (Windows colour values; a system colour reference takes
    // the current colour of the palette). Repaint the list after changing them.
    TColor StartColor() const { return startColor_; }
    void SetStartColor(TColor color) { startColor_ = color; }
    TColor EndColor() const { return endColor_; }
    void SetEndColor(TColor color) { endColor_ = color; }

    // Whether a cell failed to draw since the last call. A failure leaves the rest of that
    // cell undrawn.
    bool TakeFailure();

    // option.rect is the whole cell with its grid lines; State_Selected marks a selected row
    // and State_Active a list that has the keyboard focus. The content is clipped to the cell
    // without its grid lines; the list itself drew the row's fill and the cell's picture.
    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;
    // Every row is 96 pixels high; nothing is measured.
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

private:
    struct Ink {
        QColor text;
        QColor background;
    };

    void DrawCell(QPainter& painter, const CellRects& cell, const QModelIndex& index,
                  const TReplayEntry& entry, const Ink& ink, const QPalette& palette) const;
    void DrawTeam(QPainter& painter, const CellRects& cell, const QModelIndex& index,
                  const TReplayEntry& entry, const Ink& ink) const;
    void DrawWrapped(QPainter& painter, const CellRects& cell, const QString& text,
                     const Ink& ink) const;
    void DrawRating(QPainter& painter, const CellRects& cell, const QString& digits,
                    std::int32_t rating, const QPalette& palette) const;

    PictureSource pictures_;
    TColor startColor_ = 0;
    TColor endColor_ = 0;
    mutable bool failed_ = false;
    // Painting shapes no text it has shaped before.
    mutable ShapedTextCache texts_;
};

// The palette colour standing for a Windows system colour.
QColor SystemColor(SysColor color, const QPalette& palette);

// A Windows colour value as a colour: RGB, or a system colour reference (high bit set) taken
// from the palette.
QColor ResolveColor(TColor color, const QPalette& palette);

}  // namespace tallowin
