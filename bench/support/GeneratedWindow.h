#pragma once

#include <QSize>
#include <QTemporaryDir>
#include <cstddef>
#include <memory>
#include <optional>

#include "app/MainForm.h"
#include "catalogue/CodePage.h"
#include "desktop/Prompter.h"

namespace tallowin::bench {

// The main window as the window benchmarks use it: no catalogue file (a temporary folder), no
// StarCraft, no animation, shown at `size` and then filled with `rows` generated entries (one
// reset), painted, and then, unless told not to wait, left to handle events until it has
// prepared its texts while idle. Nothing in the runs asks the user.
class GeneratedWindow final {
public:
    GeneratedWindow(std::size_t rows, QSize size,
                    std::optional<CodePageNumber> userCodePage = std::nullopt,
                    bool waitUntilPrepared = true);
    ~GeneratedWindow();
    GeneratedWindow(const GeneratedWindow&) = delete;
    GeneratedWindow& operator=(const GeneratedWindow&) = delete;

    TMainForm& form() { return *form_; }
    // How long the window took, after the fill, to prepare its texts while idle (ms).
    double PreparedMs() const { return preparedMs_; }

private:
    QTemporaryDir folder_;
    QtPrompter prompter_;
    std::unique_ptr<TMainForm> form_;
    double preparedMs_ = 0;
};

// The processor time of the whole process so far, in milliseconds.
double ProcessorMs();

}  // namespace tallowin::bench
