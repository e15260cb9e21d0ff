#pragma once

#include <QHash>
#include <QIcon>
#include <QPixmap>
#include <QString>

namespace tallowin {

// The shared picture list: race and platform pictures for the list and the editing dialog,
// and the toolbar pictures. All are the program's own SVG drawings, rendered on demand.
class ImageList final {
public:
    // Indexes 0 to 2 are the race codes and 3, 4 the platforms, so their order is fixed.
    enum Index : int {
        kImgProtoss = 0,
        kImgTerran = 1,
        kImgZerg = 2,
        kImgBroodwar = 3,
        kImgStarcraft = 4,
        kImgAdd = 5,
        kImgProperties = 6,
        kImgDelete = 7,
        kImgDeleteFile = 8,
        kImgClose = 9,
        kImgClean = 10,
        kImgRunGame = 11,
        kImgFind = 12,
        kImgFindNext = 13,
        kImgExplore = 14,
        kImgSettings = 15,
        kImgAbout = 16,
        kImgImport = 17,
        kImgExport = 18,
        kImgAddFolder = 19,
    };
    static constexpr int kCount = 20;
    static constexpr int kSize = 24;

    // Needs the QGuiApplication: pixmaps cannot exist before it.
    ImageList();

    // Picture `index` as `size` by `size` device-independent pixels; null for an unknown index.
    QPixmap Pixmap(int index, int size = kSize, qreal devicePixelRatio = 1);
    // The picture at the usual sizes, so buttons and menus of any size get a sharp one.
    QIcon Icon(int index);
    // A toolbar picture from the desktop's icon theme where it has a fitting one, else the
    // program's own. Race and platform pictures are always the program's own.
    QIcon ThemedIcon(int index);
    QIcon ProgramIcon() const;

    // Resource path of picture `index` (empty for an unknown index), and the freedesktop
    // name ThemedIcon asks the theme for (empty where the theme is never asked).
    static QString ResourcePath(int index);
    static QString ThemeName(int index);

private:
    QHash<quint64, QPixmap> pixmaps_;
    QHash<int, QIcon> icons_;
};

// The one shared list; created on first use, which must come after the QApplication, and
// destroyed with the QApplication.
ImageList& IL();

}  // namespace tallowin
