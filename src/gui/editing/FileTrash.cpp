#include "editing/FileTrash.h"

#include <QDir>
#include <QFile>
#include <QStandardPaths>

namespace tallowin {

bool TrashAvailable() {
#if defined(Q_OS_UNIX) && !defined(Q_OS_MACOS)
    const QString data = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    if (data.isEmpty()) return false;
    // What Qt makes itself at the first move; made here so that the question can say where the
    // files go. A file standing in the way, or a read-only folder, means there is no trash.
    QDir trash(data + QStringLiteral("/Trash"));
    return trash.mkpath(QStringLiteral("files")) && trash.mkpath(QStringLiteral("info"));
#else
    return true;
#endif
}

std::optional<std::string> MoveFileToTrash(const std::string& path) {
    QFile file(QFile::decodeName(path.c_str()));
    if (file.moveToTrash()) return std::nullopt;
    const QString reason = file.errorString();
    return reason.isEmpty() ? std::string("it could not be moved to the trash")
                            : reason.toStdString();
}

}  // namespace tallowin
