#pragma once

#include <QUrl>

namespace tallowin {

// Opens a link with the desktop's handler for it (a browser, a mail program) without waiting.
class LinkOpener {
public:
    virtual ~LinkOpener() = default;
    virtual void Open(const QUrl& link) = 0;
};

// QDesktopServices; a link that cannot be opened is passed over.
class DesktopLinkOpener final : public LinkOpener {
public:
    void Open(const QUrl& link) override;
};

LinkOpener& SystemLinkOpener();

}  // namespace tallowin
