/*
 * Tests the picture set reached through IL(). Each index must name an existing resource and render
 * at the asked size and device ratio as a tile that is filled, not flat, and unlike the others.
 * Race pictures must be fully opaque, while the later pictures must keep some transparent pixels.
 * Pixmaps become ARGB32 images through ImageOf and are measured with CountPixels and
 * CountDifferentPixels. The themed-icon tests write a small icon theme into a temporary directory
 * and point QIcon's lookup at it with ScopedIconTheme, which puts the earlier settings back when
 * it is destroyed.
 */
#include "view/ImageList.h"

#include <gtest/gtest.h>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QSet>
#include <QTemporaryDir>

namespace tallowin {
namespace {

// Converting to one format makes pixel() and image equality compare like with like, whatever
// format the pixmap was stored in.
QImage ImageOf(const QPixmap& pixmap) {
    return pixmap.toImage().convertToFormat(QImage::Format_ARGB32);
}

// The tests pass captureless lambdas, which convert to this function pointer.
int CountPixels(const QImage& image, bool (*test)(QRgb)) {
    int count = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) count += test(image.pixel(x, y)) ? 1 : 0;
    }
    return count;
}

// Pixels that differ clearly, so antialiasing noise does not make two pictures "different".
int CountDifferentPixels(const QImage& a, const QImage& b) {
    int count = 0;
    for (int y = 0; y < a.height(); ++y) {
        for (int x = 0; x < a.width(); ++x) {
            const QRgb p = a.pixel(x, y), q = b.pixel(x, y);
            // The sum of absolute differences over all four channels: two pixels that differ by 12
            // in every channel give 48 and are not counted.
            const int d = std::abs(qRed(p) - qRed(q)) + std::abs(qGreen(p) - qGreen(q)) +
                          std::abs(qBlue(p) - qBlue(q)) + std::abs(qAlpha(p) - qAlpha(q));
            count += d > 48 ? 1 : 0;
        }
    }
    return count;
}

TEST(ImageList, EveryPictureRendersAsAFilledTile) {
    for (int index = 0; index < ImageList::kCount; ++index) {
        SCOPED_TRACE(index);
        ASSERT_TRUE(QFile::exists(ImageList::ResourcePath(index)));
        const QPixmap pixmap = IL().Pixmap(index);
        ASSERT_FALSE(pixmap.isNull());
        EXPECT_EQ(pixmap.size(), QSize(24, 24));
        const QImage image = ImageOf(pixmap);
        const int visible = CountPixels(image, [](QRgb p) { return qAlpha(p) > 0; });
        // At least a quarter of the 576 pixels, that is 144, must have some alpha.
        EXPECT_GE(visible, 24 * 24 / 4) << "picture covers too little of its tile";
        QSet<QRgb> colours;
        for (int y = 0; y < 24; ++y) {
            for (int x = 0; x < 24; ++x) colours.insert(image.pixel(x, y));
        }
        // At least four distinct ARGB values, so a single colour with an edge or two is not
        // enough.
        EXPECT_GE(colours.size(), 4) << "a flat blot, not a picture";
    }
}

TEST(ImageList, RacePicturesHaveNoTransparentPixelAtAnySize) {
    struct Case {
        int size;
        qreal ratio;
    };
    // 24 in the list, 32 on the race buttons, and both on a high-density screen.
    const Case cases[] = {{24, 1}, {32, 1}, {96, 1}, {24, 2}, {32, 1.5}, {24, 1.25}};
    for (int race : {ImageList::kImgProtoss, ImageList::kImgTerran, ImageList::kImgZerg}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(testing::Message() << race << " at " << c.size << "x" << c.ratio);
            const QImage image = ImageOf(IL().Pixmap(race, c.size, c.ratio));
            ASSERT_FALSE(image.isNull());
            // Any alpha below 255 counts, including at fractional ratios such as 1.25, where tile
            // edges could be partly covered.
            EXPECT_EQ(CountPixels(image, [](QRgb p) { return qAlpha(p) < 255; }), 0);
        }
    }
}

TEST(ImageList, OtherPicturesLetTheBackgroundShowThrough) {
    // The loop starts at kImgBroodwar, so every index from there to kCount is expected to have at
    // least one pixel with zero alpha.
    for (int index = ImageList::kImgBroodwar; index < ImageList::kCount; ++index) {
        SCOPED_TRACE(index);
        const QImage image = ImageOf(IL().Pixmap(index));
        EXPECT_GT(CountPixels(image, [](QRgb p) { return qAlpha(p) == 0; }), 0);
    }
}

TEST(ImageList, TwentyPicturesArePairwiseDifferent) {
    QList<QImage> images;
    for (int index = 0; index < ImageList::kCount; ++index)
        images.append(ImageOf(IL().Pixmap(index)));
    for (int a = 0; a < ImageList::kCount; ++a) {
        for (int b = a + 1; b < ImageList::kCount; ++b) {
            // 24 * 24 / 10 is 57 pixels that must differ by more than the noise threshold.
            EXPECT_GE(CountDifferentPixels(images[a], images[b]), 24 * 24 / 10)
                << "pictures " << a << " and " << b << " look alike";
        }
    }
}

TEST(ImageList, PixmapsHaveTheAskedSizeAndAreKeptPerSize) {
    struct Case {
        int size;
        qreal ratio;
        int pixels;
    };
    // The device pixels are size times ratio: 24 at 2 gives 48, and 16 at 1.5 gives 24.
    const Case cases[] = {{24, 1, 24}, {32, 1, 32}, {96, 1, 96}, {24, 2, 48}, {16, 1.5, 24}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.size << "x" << c.ratio);
        const QPixmap pixmap = IL().Pixmap(ImageList::kImgZerg, c.size, c.ratio);
        EXPECT_EQ(pixmap.size(), QSize(c.pixels, c.pixels));
        EXPECT_EQ(pixmap.devicePixelRatio(), c.ratio);
        // An equal cacheKey means the second call returned the stored pixmap rather than a new
        // rendering.
        EXPECT_EQ(IL().Pixmap(ImageList::kImgZerg, c.size, c.ratio).cacheKey(), pixmap.cacheKey());
    }
    // A larger rendering is drawn afresh, not the small one scaled up: it has more detail.
    const QImage large = ImageOf(IL().Pixmap(ImageList::kImgSettings, 96));
    // FastTransformation repeats each small pixel as a 4x4 block, so any clear difference shows
    // that the 96 rendering was drawn at its own size.
    const QImage scaled = ImageOf(IL().Pixmap(ImageList::kImgSettings, 24))
                              .scaled(96, 96, Qt::IgnoreAspectRatio, Qt::FastTransformation);
    EXPECT_GT(CountDifferentPixels(large, scaled), 0);
}

TEST(ImageList, UnknownIndexesAndSizesGiveNothing) {
    for (int index : {-1, ImageList::kCount, 1000}) {
        SCOPED_TRACE(index);
        EXPECT_TRUE(IL().Pixmap(index).isNull());
        EXPECT_TRUE(IL().Icon(index).isNull());
        EXPECT_TRUE(IL().ThemedIcon(index).isNull());
        EXPECT_TRUE(ImageList::ResourcePath(index).isEmpty());
    }
    // A zero or negative size, a zero ratio, and a ratio so large that the pixel size cannot be
    // represented all give a null pixmap.
    EXPECT_TRUE(IL().Pixmap(ImageList::kImgAdd, 0).isNull());
    EXPECT_TRUE(IL().Pixmap(ImageList::kImgAdd, -24).isNull());
    EXPECT_TRUE(IL().Pixmap(ImageList::kImgAdd, 24, 0).isNull());
    EXPECT_TRUE(IL().Pixmap(ImageList::kImgAdd, 24, 1e300).isNull());
}

TEST(ImageList, IconOffersThePictureAtTheSizesButtonsUse) {
    for (int index = 0; index < ImageList::kCount; ++index) {
        SCOPED_TRACE(index);
        const QIcon icon = IL().Icon(index);
        ASSERT_FALSE(icon.isNull());
        for (int size : {16, 24, 32}) {
            // The icon's pixmap at the default ratio must equal the direct rendering pixel for
            // pixel.
            EXPECT_EQ(ImageOf(icon.pixmap(size)), ImageOf(IL().Pixmap(index, size)));
        }
    }
}

TEST(ImageList, ProgramIconIsDrawn) {
    const QIcon icon = IL().ProgramIcon();
    ASSERT_FALSE(icon.isNull());
    const QImage image = ImageOf(icon.pixmap(48));
    EXPECT_EQ(image.size(), QSize(48, 48));
    // At least half of the 2304 pixels, 1152, must be fully opaque.
    EXPECT_GE(CountPixels(image, [](QRgb p) { return qAlpha(p) == 255; }), 48 * 48 / 2);
}

// Points the icon theme lookup at a theme of its own for the life of a test.
class ScopedIconTheme final {
public:
    // The current search paths, theme name and fallback name are saved first so the destructor can
    // restore all three.
    explicit ScopedIconTheme(const QString& path, const QString& name)
        : paths_(QIcon::themeSearchPaths()),
          name_(QIcon::themeName()),
          fallback_(QIcon::fallbackThemeName()) {
        QIcon::setThemeSearchPaths({path});
        QIcon::setFallbackThemeName(name);
        QIcon::setThemeName(name);
    }
    ~ScopedIconTheme() {
        QIcon::setThemeSearchPaths(paths_);
        QIcon::setFallbackThemeName(fallback_);
        QIcon::setThemeName(name_);
    }

private:
    QStringList paths_;
    QString name_;
    QString fallback_;
};

// The hue steps by 17 degrees per index, wrapping at 360: index 3 gives hue 51, index 22 gives hue
// 14.
QColor ThemeColour(int index) { return QColor::fromHsv(index * 17 % 360, 255, 200); }

// A theme with a flat square of its own colour for each toolbar name, except `missing`.
void WriteTheme(const QString& root, int missing) {
    // This path must match the Directories entry written to index.theme below, or the theme lookup
    // finds no files.
    const QString dir = root + QStringLiteral("/tallowin-test/24x24/actions");
    ASSERT_TRUE(QDir().mkpath(dir));
    QFile index(root + QStringLiteral("/tallowin-test/index.theme"));
    ASSERT_TRUE(index.open(QIODevice::WriteOnly));
    index.write(
        "[Icon Theme]\nName=tallowin-test\nDirectories=24x24/actions\n\n"
        "[24x24/actions]\nSize=24\nType=Fixed\n");
    for (int i = 0; i < ImageList::kCount; ++i) {
        // A failed ASSERT in this void helper returns only from the helper, not from the calling
        // test.
        if (ImageList::ThemeName(i).isEmpty() || i == missing) continue;
        QImage square(24, 24, QImage::Format_ARGB32);
        square.fill(ThemeColour(i));
        // Each file is named after the index's theme name, which is what the lookup searches for.
        ASSERT_TRUE(square.save(dir + "/" + ImageList::ThemeName(i) + ".png"));
    }
}

TEST(ImageList, ThemedIconTakesToolbarPicturesFromTheThemeButNeverRacesOrPlatforms) {
    QTemporaryDir root;
    ASSERT_TRUE(root.isValid());
    const int missing = ImageList::kImgAdd;
    WriteTheme(root.path(), missing);
    const ScopedIconTheme theme(root.path(), QStringLiteral("tallowin-test"));
    for (int index = 0; index < ImageList::kCount; ++index) {
        SCOPED_TRACE(index);
        const QImage image = ImageOf(IL().ThemedIcon(index).pixmap(24));
        // Races and platforms, and a toolbar picture the theme lacks: the program's own.
        if (index <= ImageList::kImgStarcraft || index == missing) {
            EXPECT_EQ(image, ImageOf(IL().Pixmap(index)));
        } else {
            // The theme square is flat, so its centre pixel alone shows that the theme's picture
            // was used.
            EXPECT_EQ(image.pixel(12, 12), ThemeColour(index).rgb());
        }
    }
}

TEST(ImageList, ThemedIconWithoutAThemeIsTheProgramsOwn) {
    QTemporaryDir empty;
    ASSERT_TRUE(empty.isValid());
    // The search path is an empty directory and the theme name does not exist there, so every
    // lookup falls back to the program's own pictures.
    const ScopedIconTheme theme(empty.path(), QStringLiteral("no-such-theme"));
    for (int index = 0; index < ImageList::kCount; ++index) {
        SCOPED_TRACE(index);
        EXPECT_EQ(ImageOf(IL().ThemedIcon(index).pixmap(24)), ImageOf(IL().Pixmap(index)));
    }
}

}  // namespace
}  // namespace tallowin
