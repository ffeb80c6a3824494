#pragma once

#include <QString>

class QMainWindow;

// Messages in the main window's status bar, shown until replaced.
class StatusBarMessenger {
public:
    static void showMessage(QMainWindow* window, const QString& text);
    static void clearMessage(QMainWindow* window);
};
