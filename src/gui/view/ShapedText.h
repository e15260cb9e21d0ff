#pragma once

#include <QFont>
#include <QGlyphRun>
#include <QHash>
#include <QList>
#include <QPoint>
#include <QString>
#include <vector>

class QPainter;
class QPaintDevice;

namespace tallowin {

// The list's texts shaped once and drawn from then on from their glyphs. A full repaint draws
// a few hundred short texts, mostly the same ones as the paint before; shaping each of them
// again (once to measure it and once to draw it) was most of the time spent on text.
class ShapedTextCache final {
public:
    // One line of text as QPainter::drawText would draw it, and its advance in whole pixels
    // (QFontMetrics::horizontalAdvance).
    struct Line {
        QString text;
        QList<QGlyphRun> runs;  // glyph positions with the baseline at y = 0
        int width = 0;
        bool plain = true;  // false: drawn by drawText (decorated fonts, control characters)
    };
    // A text broken into the lines that fit a width, at word boundaries or anywhere, without
    // the blanks at which it was broken; at most `fitting` lines.
    using Lines = std::vector<Line>;

    // The line of `text` in the painter's font and device. The reference holds until the next
    // call: a call may forget every text held when there are too many.
    const Line& Shaped(QPainter& painter, const QString& text);
    // The lines of `text` broken at `width` pixels, each shaped alone as Shaped shapes it.
    const Lines& Wrapped(QPainter& painter, const QString& text, int width, int fitting);

    // Draws the line with its baseline's left end at the point.
    static void Draw(QPainter& painter, QPoint baseline, const Line& line);

private:
    // Every text held was shaped in this font for a device of this resolution; another font
    // or device starts afresh.
    void Follow(QPainter& painter);
    // Makes room for one more text.
    void Reserve();

    struct WrapKey {
        QString text;
        int width = 0;
        int fitting = 0;
        friend bool operator==(const WrapKey&, const WrapKey&) = default;
        friend size_t qHash(const WrapKey& key, size_t seed = 0) {
            return qHashMulti(seed, key.text, key.width, key.fitting);
        }
    };

    QFont font_;
    int dpiX_ = 0;
    int dpiY_ = 0;
    Qt::LayoutDirection direction_ = Qt::LeftToRight;
    bool valid_ = false;
    QHash<QString, Line> lines_;
    QHash<WrapKey, Lines> wrapped_;
};

}  // namespace tallowin
