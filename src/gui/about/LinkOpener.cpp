/*
 * Hands each link to QDesktopServices; every caller shares one opener, made at first use.
 */
#include "about/LinkOpener.h"

#include <QDesktopServices>

namespace tallowin {

void DesktopLinkOpener::Open(const QUrl& link) { QDesktopServices::openUrl(link); }

LinkOpener& SystemLinkOpener() {
    static DesktopLinkOpener opener;
    return opener;
}

}  // namespace tallowin
