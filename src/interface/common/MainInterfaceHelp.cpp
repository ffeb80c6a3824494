/*
 * Pairs controls of the main form with untranslated help texts and shows the matching text in the
 * status bar through HoverHelp. The constructor reads the form's widget pointers, so the form must
 * already be set up, and installs the given filter on the listed controls. The filter's owner then
 * hands each event to handleEvent, which translates the text at lookup time. Entries hold
 * QPointers, so a destroyed control stops matching.
 */
#include "common/MainInterfaceHelp.h"

#include <QCoreApplication>
#include <QEvent>

#include "common/HoverHelp.h"
#include "ui_MainWindow.h"

// Translated in the context "QObject", where the catalogues keep them.
const char* const MainInterfaceHelp::kSelectedVisualPreview =
    QT_TRANSLATE_NOOP("QObject", "Selected media preview. Selected cue preview.");
// QT_TRANSLATE_NOOP only marks each text for extraction; the pointer holds the English source,
// which translate looks up later.
const char* const MainInterfaceHelp::kOutputPreview =
    QT_TRANSLATE_NOOP("QObject", "Preview for the currently active sequence.");
const char* const MainInterfaceHelp::kOutputPreviewSlider =
    QT_TRANSLATE_NOOP("QObject", "Slider for the currently active sequence.");
const char* const MainInterfaceHelp::kSelectedVisualPreviewSlider =
    QT_TRANSLATE_NOOP("QObject", "Selected visual preview slider.");
const char* const MainInterfaceHelp::kSequentialButton =
    QT_TRANSLATE_NOOP("QObject", "Activate sequential mode of playing for sequences in the selected bank.");
const char* const MainInterfaceHelp::kRandomButton =
    QT_TRANSLATE_NOOP("QObject", "Activate random mode of playing for sequences in the selected bank.");
const char* const MainInterfaceHelp::kManualButton =
    QT_TRANSLATE_NOOP("QObject", "Activate manual mode of playing for sequences in the selected bank.");
const char* const MainInterfaceHelp::kDeckPreview = QT_TRANSLATE_NOOP("QObject", "Selected sequence preview.");
const char* const MainInterfaceHelp::kDeckTimeLabel =
    QT_TRANSLATE_NOOP("QObject", "Time in the selected sequence as Measure:Beat:Tick");
const char* const MainInterfaceHelp::kPerformanceOutputPreview = QT_TRANSLATE_NOOP(
    "QObject", "Main output preview. Mix of decks A and B depending on the crossfader slider position.");
const char* const MainInterfaceHelp::kBalanceSlider = QT_TRANSLATE_NOOP("QObject", "Deck A and B crossfade slider.");
const char* const MainInterfaceHelp::kBalanceLeft = QT_TRANSLATE_NOOP("QObject", "Display content only from deck A.");
const char* const MainInterfaceHelp::kBalanceRight = QT_TRANSLATE_NOOP("QObject", "Display content only from deck B.");
const char* const MainInterfaceHelp::kBpmValue = QT_TRANSLATE_NOOP("QObject", "Change BPM value manually.");
const char* const MainInterfaceHelp::kTapBeat = QT_TRANSLATE_NOOP("QObject", "Set new BPM value by clicking.");
const char* const MainInterfaceHelp::kBeatDetect =
    QT_TRANSLATE_NOOP("QObject", "Detect BPM value from the current audio input.");
const char* const MainInterfaceHelp::kBpmSlider =
    QT_TRANSLATE_NOOP("QObject", "Set BPM value by clicking or moving the slider.");
const char* const MainInterfaceHelp::kAddZone = QT_TRANSLATE_NOOP(
    "QObject", "Create new zone. A zone is a minimal rectangular surface covering all selected devices.");
const char* const MainInterfaceHelp::kMappingPreview = QT_TRANSLATE_NOOP("QObject", "Preview of the selected mapped device.");
const char* const MainInterfaceHelp::kMappingView =
    QT_TRANSLATE_NOOP("QObject", "Mapping canvas. Drag and drop a device from a list of connected devices to map it.");
const char* const MainInterfaceHelp::kTestPattern =
    QT_TRANSLATE_NOOP("QObject", "Change the test pattern used for mapping.");
const char* const MainInterfaceHelp::kAddDevice = QT_TRANSLATE_NOOP("QObject", "Map selected device on canvas.");
const char* const MainInterfaceHelp::kForgetAllDevices = QT_TRANSLATE_NOOP("QObject", "Forget all detected devices.");

namespace {

// The controls whose events the filter is to see.
std::vector<QObject*> filteredOf(Ui::MainWindow* f) {
    // Differs from entriesOf, which also holds the four pm controls; the filter is installed only
    // on the controls listed here. mpMappingView must be set, because its pattern buttons are read
    // through it.
    return {f->pfDeckASequentialButton,
            f->pfDeckBSequentialButton,
            f->pfDeckARandomButton,
            f->pfDeckBRandomButton,
            f->pfDeckAManualButton,
            f->pfDeckBManualButton,
            f->pfDeckAPreview,
            f->pfDeckBPreview,
            f->pfDeckATimeLabel,
            f->pfDeckBTimeLabel,
            f->pfOutputPreview,
            f->pfDeckBalanceSlider,
            f->pfDeckBalanceLeftArrowButton,
            f->pfDeckBalanceRightArrowButton,
            f->pfBpmValue,
            f->pfTapBeatButton,
            f->pfBeatDetectButton,
            f->pfBpmHSlider,
            f->mpAddDeviceButton,
            f->mpAddZoneButton,
            f->mpPreview,
            f->mpMappingView,
            f->mpMappingView->getPreviousPatternButton(),
            f->mpMappingView->getNextPatternButton(),
            f->mpForgetAllDevicesButton};
}

}  // namespace

// Entries are filled before the null-filter return, so handleEvent answers either way.
MainInterfaceHelp::MainInterfaceHelp(Ui::MainWindow* f, QObject* filter)
    : entries(entriesOf(f)), filter(filter) {
    if (!filter) return;
    // A null control is skipped rather than given the filter.
    for (QObject* object : filteredOf(f))
        if (object) object->installEventFilter(filter);
}

// Deck A and B controls share texts, so several entries carry one text; the first entry whose
// object matches wins.
std::vector<MainInterfaceHelp::Entry> MainInterfaceHelp::entriesOf(Ui::MainWindow* f) {
    return {{f->pmSelectedVisualPreviewVideoSurface, kSelectedVisualPreview},
            {f->pmOutputPreviewVideoSurface, kOutputPreview},
            {f->pmOutputPreviewSlider, kOutputPreviewSlider},
            {f->pmSelectedVisualPreviewSlider, kSelectedVisualPreviewSlider},
            {f->pfDeckASequentialButton, kSequentialButton},
            {f->pfDeckBSequentialButton, kSequentialButton},
            {f->pfDeckARandomButton, kRandomButton},
            {f->pfDeckBRandomButton, kRandomButton},
            {f->pfDeckAManualButton, kManualButton},
            {f->pfDeckBManualButton, kManualButton},
            {f->pfDeckAPreview, kDeckPreview},
            {f->pfDeckBPreview, kDeckPreview},
            {f->pfDeckATimeLabel, kDeckTimeLabel},
            {f->pfDeckBTimeLabel, kDeckTimeLabel},
            {f->pfOutputPreview, kPerformanceOutputPreview},
            {f->pfDeckBalanceSlider, kBalanceSlider},
            {f->pfDeckBalanceLeftArrowButton, kBalanceLeft},
            {f->pfDeckBalanceRightArrowButton, kBalanceRight},
            {f->pfBpmValue, kBpmValue},
            {f->pfTapBeatButton, kTapBeat},
            {f->pfBeatDetectButton, kBeatDetect},
            {f->pfBpmHSlider, kBpmSlider},
            {f->mpAddZoneButton, kAddZone},
            {f->mpPreview, kMappingPreview},
            {f->mpMappingView, kMappingView},
            {f->mpMappingView->getPreviousPatternButton(), kTestPattern},
            {f->mpMappingView->getNextPatternButton(), kTestPattern},
            {f->mpAddDeviceButton, kAddDevice},
            {f->mpForgetAllDevicesButton, kForgetAllDevices}};
}

// Entering an object that has an entry shows its text, translated now in context QObject, so a
// language change shows on the next hover. Entering any other object leaves the current help.
// Leaving clears the help whatever the object.
void MainInterfaceHelp::handleEvent(QObject* watched, QEvent* event) {
    if (HoverHelp::isEnter(event)) {
        if (!watched) return;
        // Linear scan. A destroyed control's QPointer reads null and so never equals a live
        // watched object.
        for (const Entry& entry : entries)
            if (entry.object == watched) {
                HoverHelp::show(QCoreApplication::translate("QObject", entry.text));
                return;
            }
    } else if (HoverHelp::isLeave(event)) {
        HoverHelp::show(QString());
    }
}
