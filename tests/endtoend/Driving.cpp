#include "Driving.h"

#include <cstdlib>
#include <filesystem>

#include <QAbstractItemModel>
#include <QApplication>
#include <QStackedWidget>

#include "NodeThread.h"
#include "mapping/TrellNetDeviceItem.h"
#include "mapping/TrellNetDevicesView.h"

namespace fs = std::filesystem;

void screenshot(const std::string& name) {
    fs::create_directories(LUMIVANE_ARTEFACTS_DIR);
    const std::string file = std::string(LUMIVANE_ARTEFACTS_DIR) + "/endtoend-" + name + ".png";
    EXPECT_TRUE(program().window->grab().save(QString::fromStdString(file))) << file;
}

bool enterMode(const char* actionName, int page) {
    QAction* modeAction = action(actionName);
    auto* pages = widget<QStackedWidget>("stackedWidget");
    if (!modeAction || !pages) {
        ADD_FAILURE() << "the form has no " << (modeAction ? "stackedWidget" : actionName);
        return false;
    }
    modeAction->trigger();
    return waitFor([&] { return pages->currentIndex() == page; }, 5000);
}

QModelIndex nodeRow(TrellNetDevicesView* list) {
    QAbstractItemModel* model = list->model();
    if (!model) return {};
    for (int row = 0; row < model->rowCount(); ++row)
        for (int column = 0; column < model->columnCount(); ++column) {
            const QModelIndex cell = model->index(row, column);
            if (cell.data(TrellNetDeviceItem::DeviceIdRole).toUInt() == kNodeId) return cell;
        }
    return {};
}

std::vector<QColor> nodeLeds() {
    const std::vector<uint8_t> bytes = program().node->seen().lastPixels;
    std::vector<QColor> leds;
    for (size_t i = 0; i + 2 < bytes.size(); i += 3) leds.emplace_back(bytes[i], bytes[i + 1], bytes[i + 2]);
    return leds;
}

bool nearColour(const QColor& seen, const QColor& expected, int tolerance) {
    return std::abs(seen.red() - expected.red()) <= tolerance &&
           std::abs(seen.green() - expected.green()) <= tolerance &&
           std::abs(seen.blue() - expected.blue()) <= tolerance;
}

bool allLeds(const QColor& bytes) {
    const std::vector<QColor> leds = nodeLeds();
    if (static_cast<int>(leds.size()) != kNodeLeds) return false;
    for (const QColor& led : leds)
        if (!nearColour(led, bytes)) return false;
    return true;
}

std::string describe(const std::vector<QColor>& leds) {
    std::string text;
    for (const QColor& led : leds) text += " " + led.name().toStdString();
    return text.empty() ? " (none)" : text;
}

ModalGuard::ModalGuard() {
    timer.setInterval(250);
    QObject::connect(&timer, &QTimer::timeout, [] {
        if (QWidget* modal = QApplication::activeModalWidget()) {
            ADD_FAILURE() << "the program opened a modal window: " << modal->windowTitle().toStdString() << " "
                          << modal->objectName().toStdString();
            modal->close();
        }
    });
    timer.start();
}
