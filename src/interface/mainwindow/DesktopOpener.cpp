/*
 * Sends an address to the installed handler when one is set, and otherwise to Qt's desktop
 * services.
 */
#include "mainwindow/DesktopOpener.h"

#include <QDesktopServices>

namespace DesktopOpener {

namespace {
Handler& installed() {
    static Handler handler;
    return handler;
}
}  // namespace

bool open(const QUrl& url) {
    if (installed()) return installed()(url);
    return QDesktopServices::openUrl(url);
}

void setHandler(Handler handler) { installed() = std::move(handler); }

}  // namespace DesktopOpener
