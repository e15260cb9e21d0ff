/*
 * Renders the program's SVG pictures into pixmaps and icons and keeps what it renders. Pixmap
 * caches by picture, size and device pixel ratio; Icon builds on Pixmap at a fixed set of sizes
 * and caches one icon per picture; ThemedIcon asks the desktop theme first and falls back to Icon.
 * IL creates one ImageList on first call and registers its deletion to run when the application
 * object is destroyed.
 */
#include "view/ImageList.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QPainter>
#include <QSvgRenderer>
#include <array>
#include <cmath>

// The pictures are compiled into the static tallowin_gui library; without this reference the
// linker would drop their object file from programs that link the library.
static void InitIconResources() { Q_INIT_RESOURCE(resources); }

namespace tallowin {
namespace {

struct Picture {
    const char* file;
    const char* themeName;
};

constexpr std::array<Picture, ImageList::kCount> kPictures = {{
    {"protoss", nullptr},
    {"terran", nullptr},
    {"zerg", nullptr},
    {"broodwar", nullptr},
    {"starcraft", nullptr},
    {"add", "document-new"},
    {"properties", "document-properties"},
    {"delete", "edit-delete"},
    {"delete-file", "user-trash"},
    {"close", "application-exit"},
    {"clean", "edit-clear"},
    {"run-game", "system-run"},
    {"find", "edit-find"},
    {"find-next", "go-next"},
    {"explore", "folder-open"},
    {"settings", "preferences-system"},
    {"about", "help-about"},
    {"import", "document-open"},
    {"export", "document-save"},
    {"add-folder", "folder-new"},
}};

// The sizes at which Icon adds a pixmap, each at device pixel ratio 1.
constexpr std::array kIconSizes = {16, 20, 24, 32, 48, 64, 96};
constexpr std::array kProgramIconSizes = {16, 24, 32, 48, 64, 128, 256};
// The largest side in device pixels; a larger request gives a null pixmap instead of a huge
// allocation.
constexpr int kMaxSize = 4096;
const char* const kProgramIcon = ":/icons/tallowin-replay-manager.svg";

bool IsValid(int index) { return index >= 0 && index < ImageList::kCount; }

// Rounds the side to device pixels: for example, size 24 at ratio 1.5 gives a 36 by 36 pixmap.
// That pixmap is then tagged with ratio 1.5, so it still lays out as 24 by 24. A side out of range
// or an unreadable SVG gives a null pixmap.
QPixmap Render(const QString& path, int size, qreal devicePixelRatio) {
    const int pixels = static_cast<int>(std::lround(size * devicePixelRatio));
    if (pixels <= 0 || pixels > kMaxSize) return {};
    QSvgRenderer renderer(path);
    if (!renderer.isValid()) return {};
    QPixmap pixmap(pixels, pixels);
    pixmap.fill(Qt::transparent);
    {
        QPainter painter(&pixmap);
        painter.setRenderHint(QPainter::Antialiasing);
        renderer.render(&painter);
    }
    pixmap.setDevicePixelRatio(devicePixelRatio);
    return pixmap;
}

// The shared list; null until IL first runs and again after DestroyInstance.
ImageList* instance = nullptr;

void DestroyInstance() {
    delete instance;
    instance = nullptr;
}

}  // namespace

ImageList::ImageList() {
    Q_ASSERT(qobject_cast<QGuiApplication*>(QCoreApplication::instance()));
    InitIconResources();
}

QString ImageList::ResourcePath(int index) {
    if (!IsValid(index)) return {};
    return QStringLiteral(":/icons/%1.svg").arg(QLatin1String(kPictures[index].file));
}

QString ImageList::ThemeName(int index) {
    if (!IsValid(index) || kPictures[index].themeName == nullptr) return {};
    return QLatin1String(kPictures[index].themeName);
}

QPixmap ImageList::Pixmap(int index, int size, qreal devicePixelRatio) {
    if (!IsValid(index) || size <= 0 || !(devicePixelRatio > 0) ||
        size * devicePixelRatio > kMaxSize) {
        return {};
    }
    // Packs the index into the top 16 bits, the size into the next 24 and the ratio in thousandths
    // into the low 24. For example, index 5, size 24 and ratio 1.25 give (5<<48)|(24<<24)|1250.
    // Ratios closer than 0.001 share one entry.
    const quint64 key = (quint64(index) << 48) | (quint64(size) << 24) |
                        quint64(std::lround(devicePixelRatio * 1000) & 0xFFFFFF);
    auto found = pixmaps_.constFind(key);
    if (found != pixmaps_.constEnd()) return *found;
    QPixmap pixmap = Render(ResourcePath(index), size, devicePixelRatio);
    // A failed render is stored too, so later calls return the null pixmap without rendering
    // again.
    pixmaps_.insert(key, pixmap);
    return pixmap;
}

QIcon ImageList::Icon(int index) {
    if (!IsValid(index)) return {};
    auto found = icons_.constFind(index);
    if (found != icons_.constEnd()) return *found;
    QIcon icon;
    for (int size : kIconSizes) icon.addPixmap(Pixmap(index, size));
    icons_.insert(index, icon);
    return icon;
}

QIcon ImageList::ThemedIcon(int index) {
    const QString name = ThemeName(index);
    if (name.isEmpty()) return Icon(index);
    // QIcon::fromTheme returns the program's own icon when the theme has no icon of that name.
    return QIcon::fromTheme(name, Icon(index));
}

// Nothing here is cached: every call renders all seven sizes afresh at ratio 1.
QIcon ImageList::ProgramIcon() const {
    QIcon icon;
    for (int size : kProgramIconSizes)
        icon.addPixmap(Render(QString::fromLatin1(kProgramIcon), size, 1));
    return icon;
}

ImageList& IL() {
    // The first call creates the list and queues its deletion with qAddPostRoutine, which runs
    // while the application object is destroyed.
    if (instance == nullptr) {
        instance = new ImageList;
        qAddPostRoutine(DestroyInstance);
    }
    return *instance;
}

}  // namespace tallowin
