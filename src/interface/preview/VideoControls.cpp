/*
 * Builds the generated form and makes its five transport buttons checkable members of one
 * exclusive QButtonGroup, so checking one unchecks the others. Each button's events pass through
 * this widget's filter, which shows hover help taken from helpText. The widget paints its own
 * style-sheet background.
 */
#include "preview/VideoControls.h"

#include <QButtonGroup>

#include "common/HoverHelp.h"
#include "preview/PanelResources.h"
#include "ui_VideoControls.h"
#include "preview/StyledBackground.h"

VideoControls::VideoControls(QWidget* parent) : QWidget(parent), group(new QButtonGroup()) {
    // Registers the panel resources before setupUi builds the form.
    PanelResources::init();
    ui.reset(new Ui::VideoControls);
    ui->setupUi(this);
    group->setExclusive(true);
    for (QPushButton* button : {ui->stopButton, ui->pauseButton, ui->playButton, ui->playUntillLastFrameButton,
                                ui->loopButton}) {
        button->setCheckable(true);
        group->addButton(button);
        button->installEventFilter(this);
    }
}

VideoControls::~VideoControls() {
    // Removes the filters that the constructor installed on the same five buttons.
    for (QPushButton* button : {ui->stopButton, ui->pauseButton, ui->playButton, ui->playUntillLastFrameButton,
                                ui->loopButton})
        button->removeEventFilter(this);
}

QPushButton* VideoControls::getLoopButton() const { return ui->loopButton; }
QPushButton* VideoControls::getPlayButton() const { return ui->playButton; }
QPushButton* VideoControls::getPlayUntillLastFrameButton() const { return ui->playUntillLastFrameButton; }
QPushButton* VideoControls::getPauseButton() const { return ui->pauseButton; }
QPushButton* VideoControls::getStopButton() const { return ui->stopButton; }

// A null string marks an object without help, which eventFilter skips.
QString VideoControls::helpText(QObject* button) const {
    if (button == ui->stopButton) return tr("Stop playing selected visual or sequence.");
    if (button == ui->pauseButton) return tr("Pause the selected visual or sequence.");
    if (button == ui->playButton) return tr("Play the selected visual or sequence forward once.");
    if (button == ui->playUntillLastFrameButton)
        return tr("Play the selected visual or sequence forward once and freeze the last frame.");
    if (button == ui->loopButton) return tr("Play the selected visual or sequence in the loop.");
    return QString();
}

bool VideoControls::eventFilter(QObject* watched, QEvent* event) {
    const QString text = helpText(watched);
    if (!text.isNull()) HoverHelp::follow(event, text);
    // The base filter's answer is returned, so showing help never consumes an event.
    return QWidget::eventFilter(watched, event);
}

void VideoControls::paintEvent(QPaintEvent*) { StyledBackground::paint(this); }
