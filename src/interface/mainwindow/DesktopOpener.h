#pragma once

#include <functional>

#include <QUrl>

// Hands a document or a web address to the desktop's opener (its default
// viewer or browser). Tests stand in for the desktop, so that nothing is
// started outside the test.
namespace DesktopOpener {

// True when the opener took the address.
typedef std::function<bool(const QUrl&)> Handler;

bool open(const QUrl& url);
// An empty handler gives the addresses back to the desktop.
void setHandler(Handler handler);

}  // namespace DesktopOpener
