/*
 * Drives the Create Device section. The manufacturer and device combo boxes are refilled from
 * engine list events on the GUI thread. A manufacturer choice is posted to the engine as its row,
 * and the button posts one creation event carrying all three combo indexes. A release of the mouse
 * over the title animates the fold: two 10 ms timers grow or shrink the section's fixed height by
 * 10 px per tick between 0 and kOpenHeight, and the arrow is swapped when the end is reached.
 */
#include "mapping/CreateDevice.h"

#include <string>
#include <vector>

#include <QComboBox>
#include <QEvent>
#include <QFrame>
#include <QLabel>
#include <QPushButton>
#include <QTimer>

#include "common/EnginePost.h"
#include "common/GuiThreadListener.h"
#include "model/CreateArtNetDeviceEvent.h"
#include "ui_MainWindow.h"

namespace {

// Opening from 0 takes 13 growing ticks and one final tick, about 140 ms. Closing from 130 takes
// 12 shrinking ticks and one hiding tick, about 130 ms.
constexpr int kStepMs = 10;
constexpr int kStep = 10;

// Down arrow for an open section, right arrow for a closed one.
const char* const kOpenArrow = "border-image: url(':/Icons/Icons/Mapping/down-arrow.png');";
const char* const kClosedArrow = "border-image: url(':/Icons/Icons/Mapping/right-arrow.png');";
// rgb, not rgba: Qt 6 drops an rgba colour given without its alpha.
const char* const kComboStyle =
    "color : rgb(170, 170, 170);background-color : #3C3C3B;selection-background-color : gray;margin-top: "
    "0px;margin-bottom: 0px;border: 1px solid black;font: 12px;padding-left: 5px;padding-right: 20px;";

// With equal minimum and maximum, the layout must give exactly this height, and the animation
// relies on that.
void setFixedSectionHeight(QFrame* section, int height) {
    section->setMinimumHeight(height);
    section->setMaximumHeight(height);
}

// Replaces the items without telling the combo box's listeners.
void refill(QComboBox* combo, const std::vector<std::string>& names) {
    // The earlier blocking state is restored, not simply cleared, so a caller that had blocked
    // signals keeps them blocked. Without blocking, clearing the manufacturer combo would fire
    // manufacturerChanged and post a selection nobody made.
    const bool wasBlocked = combo->blockSignals(true);
    combo->clear();
    for (const std::string& name : names) combo->addItem(QString::fromStdString(name));
    combo->blockSignals(wasBlocked);
}

}  // namespace

CreateDevice::CreateDevice(Ui::MainWindow* mainForm)
    : form(mainForm), openTimer(new QTimer(this)), closeTimer(new QTimer(this)) {
    openTimer->setInterval(kStepMs);
    closeTimer->setInterval(kStepMs);
    connect(openTimer, &QTimer::timeout, this, &CreateDevice::showPanel);
    connect(closeTimer, &QTimer::timeout, this, &CreateDevice::hidePanel);
    form->mpCreateDeviceTitleFrame->installEventFilter(this);
    connect(form->mpCreateDeviceCreateButton, &QPushButton::clicked, this, &CreateDevice::createArtNetDevice);
    connect(form->mpCreateDeviceManufacturerComboBox, &QComboBox::currentIndexChanged, this,
            &CreateDevice::manufacturerChanged);
    // Starts open at full height with the down arrow, which is the state eventFilter tests for
    // before closing.
    setFixedSectionHeight(form->mpCreateDeviceFrame, kOpenHeight);
    setArrow(kOpenArrow);
    for (QComboBox* combo : {form->mpCreateDeviceProtocolComboBox, form->mpCreateDeviceManufacturerComboBox,
                             form->mpCreateDeviceDeviceComboBox})
        combo->setStyleSheet(kComboStyle);
}

CreateDevice::~CreateDevice() = default;

Signal* CreateDevice::getSubscribedSignals() {
    // Built once; the count is set again on each call.
    static Signal subscribed[] = {ArtNetManufacturerList, ArtNetDeviceTypeList};
    subscribedSignalsCount = 2;
    return subscribed;
}

void CreateDevice::receiveEvent(std::shared_ptr<Event> event) {
    // The shared pointer is captured by value, so the event lives until the handler has run.
    if (event) runOnGuiThread(this, [this, event] { handleEvent(event); });
}

void CreateDevice::handleEvent(const std::shared_ptr<Event>& event) {
    // Both lists arrive as string list events; any other type is dropped.
    auto list = std::dynamic_pointer_cast<GenericListEvent<std::string>>(event);
    if (!list) return;
    if (event->getSignal() == ArtNetManufacturerList)
        refill(form->mpCreateDeviceManufacturerComboBox, list->getList());
    else if (event->getSignal() == ArtNetDeviceTypeList)
        refill(form->mpCreateDeviceDeviceComboBox, list->getList());
}

bool CreateDevice::eventFilter(QObject* watched, QEvent* event) {
    // If hidden, a click opens the section. If fully open with neither timer running, it closes. A
    // click during either animation, or at a height other than 130, does nothing.
    if (watched == form->mpCreateDeviceTitleFrame && event->type() == QEvent::MouseButtonRelease) {
        QFrame* section = form->mpCreateDeviceFrame;
        if (section->isHidden()) {
            section->show();
            openTimer->start();
        } else if (section->height() == kOpenHeight && !openTimer->isActive() && !closeTimer->isActive()) {
            closeTimer->start();
        }
    }
    return QObject::eventFilter(watched, event);
}

void CreateDevice::manufacturerChanged(int index) {
    EnginePost::post(new GenericEvent<int>(ArtNetManufacturerSelected, index));
}

void CreateDevice::createArtNetDevice() {
    // An empty combo box gives -1 for its index.
    EnginePost::post(new CreateArtNetDeviceEvent(CreateArtNetDevice, form->mpCreateDeviceProtocolComboBox->currentIndex(),
                                                 form->mpCreateDeviceManufacturerComboBox->currentIndex(),
                                                 form->mpCreateDeviceDeviceComboBox->currentIndex()));
}

void CreateDevice::showPanel() {
    QFrame* section = form->mpCreateDeviceFrame;
    const int height = section->height();
    // Below full height, one step is added and the timer keeps running. For example, 120 becomes
    // 130, and the next tick stops.
    if (height < kOpenHeight) {
        setFixedSectionHeight(section, height + kStep);
        return;
    }
    openTimer->stop();
    setFixedSectionHeight(section, kOpenHeight);
    setArrow(kOpenArrow);
}

void CreateDevice::hidePanel() {
    QFrame* section = form->mpCreateDeviceFrame;
    const int height = section->height();
    // Above one step, the section shrinks. For example, 20 becomes 10, and the next tick hides it.
    if (height > kStep) {
        setFixedSectionHeight(section, height - kStep);
        return;
    }
    section->hide();
    closeTimer->stop();
    // Left at a fixed 0, so the next opening grows from 0.
    setFixedSectionHeight(section, 0);
    setArrow(kClosedArrow);
}

void CreateDevice::setArrow(const char* style) { form->mpCreateDeviceArrow->setStyleSheet(style); }
