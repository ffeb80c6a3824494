/*
 * Each call acts on the window's status bar; a null window makes both calls do nothing.
 */
#include "common/StatusBarMessenger.h"

#include <QMainWindow>
#include <QStatusBar>

void StatusBarMessenger::showMessage(QMainWindow* window, const QString& text) {
    if (!window) return;
    window->statusBar()->clearMessage();
    window->statusBar()->showMessage(text, 0);
}

void StatusBarMessenger::clearMessage(QMainWindow* window) {
    if (window) window->statusBar()->clearMessage();
}
