#pragma once

#include <QDialog>
#include <QPushButton>
#include <QToolButton>
#include <functional>
#include <string>

#include "catalogue/DateTime.h"
#include "editing/AddReplayForm.h"
#include "platform/FileInfo.h"
#include "support/MainWindow.h"

namespace tallowin::test {

// The entry that Add makes of `file` when the user changes nothing but the names: the dialog's
// defaults, and the file's date and size.
inline TReplayEntry AddedWithDialogDefaults(const std::string& file) {
    TReplayEntry e;
    e.FileName = file;
    platform::ReadFileInfo(e);
    e.Map = "The Lost Temple";
    e.Platform = {true, "1.08b"};
    TryEncodeTime(0, 30, 0, 0, e.Length);
    return e;
}

// A main window with StarCraft at `scPath` and a recording file manager. Replay files for the
// tests are written below its folder.
struct EditingWindow : MainWindow {
    explicit EditingWindow(std::string scPath = "/games/sc/") : MainWindow(Later{}) {
        services.locateStarCraft = [scPath] { return platform::StarCraftInstall{scPath, ""}; };
        services.fileManager = &fileManager;
        Open();
    }

    // Writes a file of `bytes` bytes below the temporary folder and returns its path.
    std::string File(const std::string& relative, std::size_t bytes = 10) const {
        return folder.File(relative, bytes);
    }
    std::string Path(const std::string& relative) const { return folder / relative; }

    TReplayEntry& AddRow(const std::string& fileName) {
        TReplayEntry& entry = catalogue().AppendEntry();
        entry.FileName = fileName;
        return entry;
    }

    // Answers the next Add Replay dialog: `fill` sets its controls, then OK is clicked (which
    // does nothing while OK is disabled). Records the dialog's state as it was shown.
    void AnswerDialog(std::function<void(TAddReplayForm&)> fill, bool ok = true) {
        prompter.dialogs.push_back([fill = std::move(fill), ok](QDialog& dialog) {
            auto& form = dynamic_cast<TAddReplayForm&>(dialog);
            if (fill) fill(form);
            if (ok) form.OKBtn->click();
            return form.result();
        });
    }
};

}  // namespace tallowin::test
