#include "view/ShapedText.h"

#include <QPaintDevice>
#include <QPainter>
#include <QTextLayout>
#include <algorithm>

namespace tallowin {
namespace {

// Enough for every text of a few full screens; a list scrolled further starts afresh.
constexpr qsizetype kHeldTexts = 4096;

// Tabs, line breaks and other controls are drawn as drawText draws them, not from a layout
// that might place them otherwise.
bool HasControls(const QString& text) {
    return std::any_of(text.begin(), text.end(), [](QChar c) {
        return c.unicode() < 0x20 || c.unicode() == 0x7F || c == QChar::LineSeparator ||
               c == QChar::ParagraphSeparator;
    });
}

ShapedTextCache::Line Shape(QPainter& painter, const QString& text) {
    ShapedTextCache::Line line;
    line.text = text;
    const QFont& font = painter.font();
    // Measured apart: the layout's own line width rounds each script's part on its own and can
    // be a pixel off the box the text has always had.
    line.width = painter.fontMetrics().horizontalAdvance(text);
    if (text.isEmpty() || font.underline() || font.overline() || font.strikeOut() ||
        HasControls(text)) {
        line.plain = text.isEmpty();
        return line;
    }
    QTextLayout layout(text, font, painter.device());
    QTextOption option;
    option.setWrapMode(QTextOption::NoWrap);
    option.setTextDirection(painter.layoutDirection());
    layout.setTextOption(option);
    layout.beginLayout();
    QTextLine textLine = layout.createLine();
    if (!textLine.isValid()) {
        layout.endLayout();
        line.plain = false;
        return line;
    }
    textLine.setPosition(QPointF(0, 0));
    layout.endLayout();
    if (textLine.textLength() != text.size() || layout.lineCount() != 1) {
        line.plain = false;
        return line;
    }
    // The layout puts the baseline at the line's ascent; drawText puts it at the point given.
    const qreal ascent = textLine.ascent();
    line.runs = layout.glyphRuns();
    for (QGlyphRun& run : line.runs) {
        QList<QPointF> positions = run.positions();
        for (QPointF& at : positions) at.ry() -= ascent;
        run.setPositions(positions);
    }
    return line;
}

}  // namespace

void ShapedTextCache::Follow(QPainter& painter) {
    const QPaintDevice* device = painter.device();
    const int dpiX = device ? device->logicalDpiX() : 0;
    const int dpiY = device ? device->logicalDpiY() : 0;
    if (valid_ && dpiX == dpiX_ && dpiY == dpiY_ && painter.layoutDirection() == direction_ &&
        painter.font() == font_)
        return;
    lines_.clear();
    wrapped_.clear();
    font_ = painter.font();
    dpiX_ = dpiX;
    dpiY_ = dpiY;
    direction_ = painter.layoutDirection();
    valid_ = true;
}

void ShapedTextCache::Reserve() {
    if (lines_.size() + wrapped_.size() < kHeldTexts) return;
    lines_.clear();
    wrapped_.clear();
}

const ShapedTextCache::Line& ShapedTextCache::Shaped(QPainter& painter, const QString& text) {
    Follow(painter);
    if (const auto found = lines_.constFind(text); found != lines_.cend()) return *found;
    Reserve();
    return *lines_.insert(text, Shape(painter, text));
}

const ShapedTextCache::Lines& ShapedTextCache::Wrapped(QPainter& painter, const QString& text,
                                                       int width, int fitting) {
    Follow(painter);
    const WrapKey key{text, width, fitting};
    if (const auto found = wrapped_.constFind(key); found != wrapped_.cend()) return *found;
    Reserve();
    QTextLayout layout(text, painter.font(), painter.device());
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    Lines lines;
    layout.beginLayout();
    // Lines past those that fit are never drawn, so they are not laid out either.
    while (static_cast<int>(lines.size()) < fitting) {
        QTextLine line = layout.createLine();
        if (!line.isValid()) break;
        line.setLineWidth(width);
        // The blank at which a line was broken belongs to no line.
        QString lineText = text.mid(line.textStart(), line.textLength());
        while (!lineText.isEmpty() && lineText.back().isSpace()) lineText.chop(1);
        lines.push_back(Shape(painter, lineText));
    }
    layout.endLayout();
    return *wrapped_.insert(key, std::move(lines));
}

void ShapedTextCache::Draw(QPainter& painter, QPoint baseline, const Line& line) {
    if (!line.plain) {
        painter.drawText(baseline, line.text);
        return;
    }
    for (const QGlyphRun& run : line.runs) painter.drawGlyphRun(QPointF(baseline), run);
}

}  // namespace tallowin
