#pragma once

#include <QString>

class QWidget;

// Gives eight panels of the main window their own style sheets from the
// resources; a panel's sheet takes precedence over the window's inside it.
// The panels are found by their object names under the window.
class StyleSheetLoader {
public:
    struct PanelSheet {
        const char* file;    // under ":/Stylesheets/Stylesheets/"
        const char* widget;  // object name
        bool banks;          // a deck's bank tabs, set through the deck widget
    };
    static const PanelSheet kPanelSheets[8];

    explicit StyleSheetLoader(QWidget* window) : window(window) {}

    // A sheet that cannot be read, or a panel that is not there, is passed over.
    void loadStyleSheets();

private:
    QWidget* window;
};
