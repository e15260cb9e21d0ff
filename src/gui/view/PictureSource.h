#pragma once

#include <QPixmap>
#include <functional>

namespace tallowin {

// Picture `index` of the shared image list (24 by 24: 0 to 2 the races, 3 Brood War,
// 4 StarCraft). A null pixmap draws nothing.
using PictureSource = std::function<QPixmap(int index)>;

}  // namespace tallowin
