#include "Driving.h"

#include <cstdlib>
#include <filesystem>

#include <QAbstractItemModel>
#include <QApplication>
#include <QFileSystemModel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QStackedWidget>

#include "EventRecorder.h"
#include "NodeThread.h"
#include "core/ServiceManager.h"
#include "deck/deckwidget.h"
#include "deck/pfsequencewidget.h"
#include "model/Application.h"
#include "model/Layer.h"
#include "model/Sequence.h"
#include "visuallistwidget/DirView.h"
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

void doubleClick(QListWidget* list, QListWidgetItem* item) {
    const QPoint at = list->visualItemRect(item).center();
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, at);
    QTest::mousePress(list->viewport(), Qt::LeftButton, {}, at);
    QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, at);
    QTest::mouseRelease(list->viewport(), Qt::LeftButton, {}, at);
}

void placeTheNode() {
    ASSERT_TRUE(enterMode("actionMappingMode", 0));
    auto* list = widget<TrellNetDevicesView>("mpListDevices");
    ASSERT_TRUE(list) << "the form has no device list";
    // Discovery runs every few seconds: two rounds at most.
    ASSERT_TRUE(waitFor([&] { return nodeRow(list).isValid(); }, 20000))
        << "the node is not listed; discovery requests seen by the node: " << program().node->seen().discoveryRequests;

    QModelIndex row = nodeRow(list);
    QStringList shown;
    for (int column = 0; column < list->model()->columnCount(); ++column)
        shown << row.siblingAtColumn(column).data().toString();
    // A node the user renamed is listed by both its names.
    EXPECT_TRUE(shown.first().endsWith(kNodeName) && shown.contains(QString("%1x%2").arg(kNodeWidth).arg(kNodeHeight)))
        << shown.join(" | ").toStdString();

    // Picked in the list and placed with the add button, as a user does.
    for (int column = 0; column < list->model()->columnCount() && list->isColumnHidden(row.column()); ++column)
        row = row.siblingAtColumn(column);
    list->scrollTo(row);
    auto* add = widget<QPushButton>("mpAddDeviceButton");
    ASSERT_TRUE(add) << "the form has no add button";
    program().recorder->clear();
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualRect(row).center());
    ASSERT_TRUE(waitFor([&] { return add->isEnabled() && program().recorder->count(MappingSelectionChanged) > 0; }))
        << "the picked device is not the mapping selection: selected rows "
        << list->selectionModel()->selectedRows().size() << ", add button enabled " << add->isEnabled()
        << ", selections " << program().recorder->count(MappingSelectionChanged) << ", list visible "
        << list->isVisible() << ", row at " << list->visualRect(row).center().x() << "," << list->visualRect(row).center().y();
    QTest::qWait(200);
    QTest::mouseClick(add, Qt::LeftButton);
    ASSERT_TRUE(waitFor([&] { return nodeRow(list).data(TrellNetDeviceItem::MappedRole).toBool(); }))
        << "the device is not on the canvas";
}

void makeSequenceOfPicture(const std::string& sequenceName, const std::string& picture) {
    // A new sequence: the engine proposes a name, the user gives another.
    auto* addSequence = widget<QPushButton>("pushButtonAddSeq");
    auto* name = widget<QLineEdit>("newSeqLineEdit");
    auto* confirm = widget<QPushButton>("pushButtonOkNewSeq");
    ASSERT_TRUE(addSequence && name && confirm) << "the form has no sequence menu";
    QTest::mouseClick(addSequence, Qt::LeftButton);
    ASSERT_TRUE(waitFor([&] { return name->isVisible() && !name->text().isEmpty(); })) << "no name proposed";
    name->setText(QString::fromStdString(sequenceName));
    QTest::mouseClick(confirm, Qt::LeftButton);
    auto application = T_StaticSingleton<ServiceManager>::Instance().getApplication();
    ASSERT_TRUE(application);
    ASSERT_TRUE(waitFor([&] {
        Sequence* sequence = application->getProgrammingCue();
        return sequence && sequence->getName() == sequenceName;
    })) << "the sequence was not made";

    // The picture, picked in the file browser, fills the first free layer.
    auto* files = widget<DirView>("pmFiles");
    auto* filesActions = widget<QWidget>("pmFilesAction");
    ASSERT_TRUE(files && filesActions) << "the form has no file browser";
    const QModelIndex entry = files->fileModel()->index(QString::fromStdString(picture));
    ASSERT_TRUE(entry.isValid());
    files->setCurrentIndex(entry);
    ASSERT_EQ(files->selectedVideoPath(), picture);
    auto* fill = filesActions->findChild<QPushButton*>("pmAddAtFirstAvailableLayerButton");
    ASSERT_TRUE(fill);
    QTest::mouseClick(fill, Qt::LeftButton);
    ASSERT_TRUE(waitFor([&] {
        Sequence* sequence = application->getProgrammingCue();
        if (!sequence) return false;
        for (const auto& layer : sequence->getLayers())
            if (layer && layer->getElementsCount() > 0) return true;
        return false;
    })) << "the picture is not in the sequence";
}

PFSequenceWidget* deckCell(DeckWidget* deck, const std::string& sequenceName, std::string* names) {
    PFSequenceWidget* cell = nullptr;
    waitFor([&] {
        names->clear();
        for (int number = 1; number <= 36 && !cell; ++number) {
            PFSequenceWidget* candidate = deck->getCell(1, number);
            if (!candidate) continue;
            *names += " '" + candidate->getSequenceName() + "'";
            if (candidate->getSequenceName() == sequenceName) cell = candidate;
        }
        return cell != nullptr;
    }, 5000);
    return cell;
}

void playOnDeckA(const std::string& sequenceName) {
    auto* deckA = widget<DeckWidget>("pfDeckABanks");
    ASSERT_TRUE(deckA) << "the form has no deck A";
    std::string names;
    PFSequenceWidget* cell = deckCell(deckA, sequenceName, &names);
    ASSERT_TRUE(cell) << "deck A's first bank holds:" << names;
    program().node->forgetPixels();
    QTest::mouseClick(cell, Qt::LeftButton);
    ASSERT_TRUE(waitFor([] { return program().node->seen().lastPixels.size() > 0; }, 10000))
        << "the node is sent nothing";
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
