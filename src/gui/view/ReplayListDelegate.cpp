/*
 * Paints each cell of the replay list from layout values computed in CellLayout. paint works out
 * the cell's rectangles, row state and colours. It then clips to the cell and hands off to
 * DrawCell, which picks a text box, team, wrapped text or rating drawing by column. Any exception
 * while drawing is caught and recorded for TakeFailure. Shaped text is reused through the mutable
 * cache, and race pictures come from the injected PictureSource.
 */
#include "view/ReplayListDelegate.h"

#include <QImage>
#include <QPainter>
#include <vector>

#include "catalogue/ColumnLayout.h"
#include "view/QtText.h"
#include "view/ReplayListModel.h"
#include "view/ShapedText.h"

namespace tallowin {
namespace {

// PixelRect keeps edges; QRect wants the origin plus width and height.
QRect ToQRect(const PixelRect& r) { return {r.left, r.top, r.Width(), r.Height()}; }

// TColor holds red in the low byte, green in the next and blue in the third, and the high byte is
// ignored. For example, 0x0000FF is pure red.
QColor FromRgb(TColor c) {
    return QColor(static_cast<int>(c & 0xFF), static_cast<int>((c >> 8) & 0xFF),
                  static_cast<int>((c >> 16) & 0xFF));
}

// The high byte stays zero, so the result never reads as a system colour reference.
TColor ToRgb(const QColor& c) {
    return static_cast<TColor>(c.red()) | (static_cast<TColor>(c.green()) << 8) |
           (static_cast<TColor>(c.blue()) << 16);
}

// Restores the painter however the drawing of a cell ends.
class PainterState final {
public:
    // Saves the state on construction and restores it on destruction. The clip, font and
    // composition mode set for one cell therefore never reach the next, even when drawing throws.
    explicit PainterState(QPainter& painter) : painter_(painter) { painter_.save(); }
    ~PainterState() { painter_.restore(); }
    PainterState(const PainterState&) = delete;
    PainterState& operator=(const PainterState&) = delete;

private:
    QPainter& painter_;
};

// One line of text with its top-left corner at the point, on an opaque box exactly as large as
// the text.
void DrawTextBox(QPainter& painter, PixelPoint topLeft, const ShapedTextCache::Line& line,
                 const QColor& color, const QColor& background) {
    const QFontMetrics metrics = painter.fontMetrics();
    // The box is the line's shaped width by the font height, starting at the top-left corner.
    painter.fillRect(QRect(topLeft.x, topLeft.y, line.width, metrics.height()), background);
    painter.setPen(color);
    // The text is drawn on its baseline, which lies one ascent below the box's top.
    ShapedTextCache::Draw(painter, QPoint(topLeft.x, topLeft.y + metrics.ascent()), line);
}

// Digits drawn by inverting the pixels under their strokes: the text black on white, combined
// by exclusive-or (which inverts all but the strokes), then the whole box inverted.
void DrawInvertedText(QPainter& painter, PixelPoint topLeft, const QString& text) {
    const QFontMetrics metrics = painter.fontMetrics();
    const int width = metrics.horizontalAdvance(text);
    // Empty text draws nothing.
    if (width <= 0) return;
    // As sharp as the screen: on a scaled screen the image has its device pixels.
    const qreal ratio = painter.device() ? painter.device()->devicePixelRatioF() : 1.0;
    // The mask is sized in device pixels, for example 40 by 16 at ratio 2 gives 80 by 32. The
    // ratio tag keeps it drawing at 40 by 16.
    QImage mask(QSize(width, metrics.height()) * ratio, QImage::Format_RGB32);
    mask.setDevicePixelRatio(ratio);
    mask.fill(Qt::white);
    {
        // Grey edges would turn into stray colours under exclusive-or.
        QFont font = painter.font();
        font.setStyleStrategy(QFont::NoAntialias);
        QPainter maskPainter(&mask);
        maskPainter.setFont(font);
        maskPainter.setPen(Qt::black);
        maskPainter.drawText(QPoint(0, metrics.ascent()), text);
    }
    const QPoint at(topLeft.x, topLeft.y);
    // XOR with the mask: white (all bits set) inverts the destination and black leaves it. After
    // this step the background is inverted and the strokes are unchanged.
    painter.setCompositionMode(QPainter::RasterOp_SourceXorDestination);
    painter.drawImage(at, mask);
    // Inverting the whole box restores the background and leaves only the strokes inverted.
    painter.setCompositionMode(QPainter::RasterOp_NotDestination);
    painter.fillRect(QRect(at, QSize(width, metrics.height())), Qt::black);
    // Later drawing on this painter blends normally again.
    painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
}

}  // namespace

// Window and WindowText take the palette's Base and Text, the colours of item views, not of the
// window frame. The final return covers values outside the enum.
QColor SystemColor(SysColor color, const QPalette& palette) {
    switch (color) {
        case SysColor::Highlight:
            return palette.color(QPalette::Highlight);
        case SysColor::HighlightText:
            return palette.color(QPalette::HighlightedText);
        case SysColor::Window:
            return palette.color(QPalette::Base);
        case SysColor::WindowText:
            return palette.color(QPalette::Text);
        case SysColor::InactiveBorder:
            return palette.color(QPalette::Midlight);
        case SysColor::BtnFace:
            return palette.color(QPalette::Button);
    }
    return palette.color(QPalette::Base);
}

QColor ResolveColor(TColor color, const QPalette& palette) {
    // With the high bit clear the value is plain RGB. With it set, the low byte is a system colour
    // index, and any index not listed below gives black.
    if ((color & 0x80000000u) == 0) return FromRgb(color);
    // Indexes of the Windows system colours that have a counterpart in the palette.
    switch (color & 0xFF) {
        case 5:
            return SystemColor(SysColor::Window, palette);
        case 8:
            return SystemColor(SysColor::WindowText, palette);
        case 11:
            return SystemColor(SysColor::InactiveBorder, palette);
        case 13:
            return SystemColor(SysColor::Highlight, palette);
        case 14:
            return SystemColor(SysColor::HighlightText, palette);
        case 15:
            return SystemColor(SysColor::BtnFace, palette);
        case 16:
            return palette.color(QPalette::Dark);
        case 18:
            return palette.color(QPalette::ButtonText);
        case 20:
            return palette.color(QPalette::Light);
        case 21:
            return palette.color(QPalette::Shadow);
        case 23:
            return palette.color(QPalette::ToolTipText);
        case 24:
            return palette.color(QPalette::ToolTipBase);
        default:
            return QColor(Qt::black);
    }
}

ReplayListDelegate::ReplayListDelegate(QObject* parent) : QStyledItemDelegate(parent) {}

// Reads and clears the flag in one step, so each failure is reported once.
bool ReplayListDelegate::TakeFailure() { return std::exchange(failed_, false); }

void ReplayListDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                               const QModelIndex& index) const {
    // A null painter, an invalid index or a row without an entry draws nothing.
    if (!painter || !index.isValid()) return;
    const auto* entry = index.data(ReplayListModel::EntryRole).value<const TReplayEntry*>();
    if (!entry) return;
    const int column = index.column();
    // A negative PictureRole means the cell has no picture, which changes the rectangles
    // CellRectsFor returns.
    const bool picture = index.data(ReplayListModel::PictureRole).toInt() >= 0;
    const CellRects cell = CellRectsFor(column, option.rect.left(), option.rect.width(),
                                        option.rect.top(), option.rect.height(), picture);
    const RowState state = RowStateOf(option.state.testFlag(QStyle::State_Selected),
                                      option.state.testFlag(QStyle::State_Active));
    const TextColors colors = RowTextColors(state);
    const Ink ink{SystemColor(colors.text, option.palette),
                  SystemColor(colors.background, option.palette)};
    // Any exception stops this cell's drawing and sets failed_. The painter is still restored
    // because PainterState's destructor runs during unwinding.
    try {
        PainterState restore(*painter);
        // The list paints with its own font already; setting it again for every cell costs.
        if (painter->font() != option.font) painter->setFont(option.font);
        // IntersectClip keeps the clip the list already set, such as its visible area.
        painter->setClipRect(ToQRect(cell.clip), Qt::IntersectClip);
        DrawCell(*painter, cell, index, *entry, ink, option.palette);
    } catch (...) {
        failed_ = true;
    }
}

void ReplayListDelegate::DrawCell(QPainter& painter, const CellRects& cell,
                                  const QModelIndex& index, const TReplayEntry& entry,
                                  const Ink& ink, const QPalette& palette) const {
    // Columns not listed here draw nothing.
    switch (index.column()) {
        case kColFilename:
        case kColDate:
        case kColSize:
        case kColType:
        case kColLength:
        case kColPlatform:
            DrawTextBox(painter, TextOrigin(cell.node, painter.fontMetrics().height()),
                        texts_.Shaped(painter, index.data(Qt::DisplayRole).toString()), ink.text,
                        ink.background);
            break;
        case kColVictory:
        case kColDefeat:
            DrawTeam(painter, cell, index, entry, ink);
            break;
        case kColMap:
        case kColComments:
            DrawWrapped(painter, cell, index.data(Qt::DisplayRole).toString(), ink);
            break;
        case kColRating:
            DrawRating(painter, cell, index.data(Qt::DisplayRole).toString(), entry.Rating,
                       palette);
            break;
        default:
            break;
    }
}

void ReplayListDelegate::DrawTeam(QPainter& painter, const CellRects& cell,
                                  const QModelIndex& index, const TReplayEntry& entry,
                                  const Ink& ink) const {
    // The Victory column shows the winners and the Defeat column the losers.
    const auto& team = index.column() == kColVictory ? entry.Winners : entry.Losers;
    const QStringList names = index.data(ReplayListModel::PlayerNamesRole).toStringList();
    const int h = painter.fontMetrics().height();
    for (const PlayerPlacement& player : TeamLayout(cell.node, entry.GameType, h)) {
        const auto slot = static_cast<std::size_t>(player.slot);
        // An opaque tile: whatever the picture leaves transparent shows black, as in the image
        // list, never the row behind it.
        const QPixmap picture = pictures_ ? pictures_(team[slot].Race) : QPixmap();
        // The tile is filled black first, so a null picture leaves a black square.
        const QRect tile(player.picture.x, player.picture.y, kPictureSize, kPictureSize);
        painter.fillRect(tile, Qt::black);
        painter.drawPixmap(tile, picture);
        // A slot without a matching name still gets its picture but no name.
        if (static_cast<qsizetype>(slot) < names.size())
            DrawTextBox(painter, player.name,
                        texts_.Shaped(painter, names[static_cast<qsizetype>(slot)]), ink.text,
                        ink.background);
    }
}

void ReplayListDelegate::DrawWrapped(QPainter& painter, const CellRects& cell,
                                     const QString& text, const Ink& ink) const {
    const int h = painter.fontMetrics().height();
    // A zero font height would divide by zero below.
    if (h <= 0) return;
    // Counts the whole lines that fit in the clip; for example, a clip 90 high with a 16-pixel
    // font fits 5.
    const int fitting = cell.clip.Height() / h;
    const ShapedTextCache::Lines& lines =
        texts_.Wrapped(painter, text, WrapWidth(cell.clip.Width()), fitting);
    std::vector<int> widths;
    widths.reserve(lines.size());
    for (const ShapedTextCache::Line& line : lines) widths.push_back(line.width);
    // WrapLayout places each line from its width within the clip. It is given the clip width plus
    // one.
    const std::vector<PixelPoint> points = WrapLayout(widths, cell.clip.top, cell.clip.left,
                                                      cell.clip.Height(), cell.clip.Width() + 1, h);
    for (std::size_t i = 0; i < points.size(); ++i)
        DrawTextBox(painter, points[i], lines[i], ink.text, ink.background);
}

void ReplayListDelegate::DrawRating(QPainter& painter, const CellRects& cell, const QString& digits,
                                    std::int32_t rating, const QPalette& palette) const {
    // The ends are resolved against the palette at every paint, so system colour references follow
    // palette changes.
    const RatingBar bar = RatingBarBands(rating, cell.clip.top, cell.clip.bottom,
                                         ToRgb(ResolveColor(startColor_, palette)),
                                         ToRgb(ResolveColor(endColor_, palette)));
    for (const ColorBand& band : bar.bands) {
        // Bands with no height are skipped.
        if (band.bottom <= band.top) continue;
        painter.fillRect(QRect(cell.clip.left, band.top, cell.clip.Width(), band.bottom - band.top),
                         FromRgb(band.color));
    }
    const QFontMetrics metrics = painter.fontMetrics();
    const PixelPoint origin = TextOrigin(cell.node, metrics.height());
    // The digits are centred across the clip on the cell's text line, over the bands just drawn.
    DrawInvertedText(
        painter, CentredTextOrigin(cell.clip, metrics.horizontalAdvance(digits), origin.y), digits);
}

QSize ReplayListDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex&) const {
    // Only the height is fixed; the width comes from the option.
    return {option.rect.width(), kRowHeight};
}

}  // namespace tallowin
