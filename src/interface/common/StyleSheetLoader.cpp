/*
 * Walks the fixed panel table, reads each panel's sheet from the resources and applies it to the
 * child widget of that object name.
 */
#include "common/StyleSheetLoader.h"

#include <QMetaObject>
#include <QWidget>

#include "common/StyleSheetFile.h"

// The order is only the order of loading; each entry is independent of the others.
const StyleSheetLoader::PanelSheet StyleSheetLoader::kPanelSheets[8] = {
    {"ZandrelVisualSettingsTabsStylesheet.qss", "pmVisualSettingsTabs", false},
    {"ZandrelPMBrowsingStylesheet.qss", "pmBrowsingLeft", false},
    {"ZandrelSequenceGridStylesheet.qss", "pmSequenceGrid", false},
    {"ZandrelDeckAWidgetStylesheet.qss", "pfDeckABanks", true},
    {"ZandrelDeckBWidgetStylesheet.qss", "pfDeckBBanks", true},
    {"ZandrelDeviceListStylesheet.qss", "mpListDevices", false},
    {"ZandrelZoneListWidgetStylesheet.qss", "mpZonesListWidget", false},
    {"ZandrelTrellForceNodesListStylesheet.qss", "connectedNodesList", false},
};

void StyleSheetLoader::loadStyleSheets() {
    // Without a window there are no panels to search.
    if (!window) return;
    for (const PanelSheet& panel : kPanelSheets) {
        QString sheet;
        if (!StyleSheetFile::read(QString(":/Stylesheets/Stylesheets/") + panel.file, sheet)) continue;
        // Searches all descendants of the window, so a panel nested at any depth is found.
        auto* widget = window->findChild<QWidget*>(panel.widget);
        if (!widget) continue;
        // The deck widget puts the sheet on its bank tabs, not on itself.
        if (panel.banks && widget->metaObject()->indexOfMethod("setBanksStyleSheet(QString)") >= 0 &&
            QMetaObject::invokeMethod(widget, "setBanksStyleSheet", Qt::DirectConnection, Q_ARG(QString, sheet)))
            continue;
        widget->setStyleSheet(sheet);
    }
}
