#pragma once

#include <QString>
#include <functional>
#include <string>

class QDBusMessage;

namespace tallowin {

// Leads from a replay to its file in the desktop's file manager. Tests put a recording fake in
// its place.
class FileManager {
public:
    // Told, once it is known, whether a file manager took the request.
    using Outcome = std::function<void(bool shown)>;

    virtual ~FileManager() = default;
    // Opens a file-manager window on the file's folder with the file selected. Does not wait
    // for the file manager; `done` may run after the call has returned.
    virtual void ShowFile(const std::string& path, Outcome done) = 0;
};

// On Linux the desktop's org.freedesktop.FileManager1 service, and where none answers, the
// folder opened by the desktop; on Windows, Explorer with the file selected. Never a shell:
// the path reaches the file manager as one argument, whatever characters it holds.
class DesktopFileManager final : public FileManager {
public:
    void ShowFile(const std::string& path, Outcome done) override;
};

FileManager& SystemFileManager();

// The file URI of a path given as bytes: every byte but the unreserved ones and "/" is
// percent-encoded, so spaces, quotes, semicolons and non-UTF-8 names survive.
QString FileUri(const std::string& path);

// The ShowItems call of the freedesktop file-manager interface for one file.
QDBusMessage ShowItemsCall(const std::string& path);

}  // namespace tallowin
