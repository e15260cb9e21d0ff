#include "view/ShapedText.h"

#include <gtest/gtest.h>

#include <QFontMetrics>
#include <QImage>
#include <QPainter>
#include <QTextLayout>

namespace tallowin {
namespace {

QFont TestFont(int pixels, bool antialias = true) {
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(pixels);
    if (!antialias) font.setStyleStrategy(QFont::NoAntialias);
    return font;
}

// A white image with `draw` done on it in black, in `font`, on a screen of that pixel ratio.
template <typename Draw>
QImage Painted(const QFont& font, Draw&& draw, qreal ratio = 1) {
    QImage image(QSize(420, 40) * ratio, QImage::Format_RGB32);
    image.setDevicePixelRatio(ratio);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setFont(font);
    painter.setPen(Qt::black);
    draw(painter);
    return image;
}

// The cached glyphs must put every pixel where drawText puts it, in every font the list may be
// given and for every kind of text a catalogue holds; the width must be horizontalAdvance's.
TEST(ShapedText, DrawsEveryPixelAsDrawTextDoes) {
    QFont bold = TestFont(13);
    bold.setBold(true);
    QFont underlined = TestFont(12);
    underlined.setUnderline(true);
    QFont struck = TestFont(12);
    struck.setStrikeOut(true);
    const QFont fonts[] = {TestFont(11), TestFont(11, false), bold, underlined,
                           struck,       TestFont(17)};
    const QString texts[] = {
        QStringLiteral("Lost Temple"),
        QStringLiteral("AVAT To Wa. fi ffl"),      // kerning pairs and ligatures
        QStringLiteral("Éric çé Ærø Σίσυφος"),     // accents, Greek
        QStringLiteral("이영호 vs 이제동"),        // a fallback font inside the text
        QStringLiteral("투혼"),                    // a fallback font alone
        QStringLiteral("Дмитрий 1:02:03 10240K"),  // Cyrillic, a length, a size
        QStringLiteral("Cafe\u0301 nai\u0308ve"),  // combining accents
        QStringLiteral("שלום abc مرحبا"),          // right to left within left to right
        QStringLiteral("tab\there"),               // a control: drawText's own way
        QStringLiteral("trailing blank "),
        QStringLiteral(" "),
        QString(),
        QString::fromUtf8("\xF0\x9F\x8E\xAE game"),  // outside the Basic Multilingual Plane
    };
    for (const qreal ratio : {1.0, 2.0}) {  // a scaled screen draws the same texts finer
        for (const QFont& font : fonts) {
            ShapedTextCache cache;
            for (const QString& text : texts) {
                SCOPED_TRACE(text.toStdString() + " in " + font.toString().toStdString() + " at " +
                             std::to_string(ratio));
                const QPoint baseline(7, 25);
                int width = -1;
                for (int pass = 0; pass < 2; ++pass) {  // shaped, then from the cache
                    const QImage cached = Painted(
                        font,
                        [&](QPainter& painter) {
                            const ShapedTextCache::Line& line = cache.Shaped(painter, text);
                            width = line.width;
                            // Only decorated fonts and controls take drawText's way; the rest must
                            // really come from the cached glyphs for this comparison to mean
                            // anything.
                            const bool decorated = font.underline() || font.strikeOut();
                            EXPECT_EQ(line.plain,
                                      text.isEmpty() || (!decorated && !text.contains('\t')));
                            ShapedTextCache::Draw(painter, baseline, line);
                        },
                        ratio);
                    const QImage direct = Painted(
                        font, [&](QPainter& painter) { painter.drawText(baseline, text); }, ratio);
                    ASSERT_EQ(cached, direct) << "pass " << pass;
                }
                EXPECT_EQ(width, QFontMetrics(font, nullptr).horizontalAdvance(text));
            }
        }
    }
}

TEST(ShapedText, AnotherFontShapesAnew) {
    ShapedTextCache cache;
    const QString text = QStringLiteral("Python");
    int small = 0, large = 0, smallAgain = 0;
    Painted(TestFont(11), [&](QPainter& painter) { small = cache.Shaped(painter, text).width; });
    Painted(TestFont(22), [&](QPainter& painter) { large = cache.Shaped(painter, text).width; });
    Painted(TestFont(11),
            [&](QPainter& painter) { smallAgain = cache.Shaped(painter, text).width; });
    EXPECT_EQ(small, QFontMetrics(TestFont(11), nullptr).horizontalAdvance(text));
    EXPECT_EQ(large, QFontMetrics(TestFont(22), nullptr).horizontalAdvance(text));
    EXPECT_EQ(smallAgain, small);
    EXPECT_GT(large, small);
}

// The lines of a wrapped text, each without the blank it was broken at, no more than fit; a
// word longer than the width is broken anywhere.
TEST(ShapedText, WrapsAtWordsAndKeepsOnlyTheLinesThatFit) {
    const QFont font = TestFont(11);
    const QFontMetrics metrics(font, nullptr);
    const int width = metrics.horizontalAdvance(QStringLiteral("Carriers vs"));
    struct Case {
        QString text;
        int fitting;
        QStringList lines;
    };
    const Case cases[] = {
        {QStringLiteral("Carriers vs Goliaths long game"),
         9,
         {QStringLiteral("Carriers vs"), QStringLiteral("Goliaths"), QStringLiteral("long game")}},
        {QStringLiteral("Carriers vs Goliaths long game"),
         2,
         {QStringLiteral("Carriers vs"), QStringLiteral("Goliaths")}},
        {QStringLiteral("Carriers vs Goliaths long game"), 0, {}},
        {QStringLiteral("Supercalifragilistic"),
         9,
         {QStringLiteral("Supercalifr"), QStringLiteral("agilistic")}},
        {QString(), 3, {QString()}},
    };
    ShapedTextCache cache;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text.toStdString() + " fitting " + std::to_string(c.fitting));
        QStringList lines;
        std::vector<int> widths;
        Painted(font, [&](QPainter& painter) {
            for (const ShapedTextCache::Line& line :
                 cache.Wrapped(painter, c.text, width, c.fitting)) {
                lines.push_back(line.text);
                widths.push_back(line.width);
            }
        });
        if (c.text == QStringLiteral("Supercalifragilistic")) {
            // Where a word breaks depends on the font's widths: only the joining is checked.
            ASSERT_EQ(lines.size(), 2);
            EXPECT_EQ(lines.join(QString()), c.text);
            EXPECT_LE(widths[0], width);
            continue;
        }
        EXPECT_EQ(lines, c.lines);
        for (qsizetype i = 0; i < lines.size(); ++i)
            EXPECT_EQ(widths[static_cast<std::size_t>(i)], metrics.horizontalAdvance(lines[i]));
    }
}

}  // namespace
}  // namespace tallowin
