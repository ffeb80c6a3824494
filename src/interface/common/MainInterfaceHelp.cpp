#include "common/MainInterfaceHelp.h"

#include <QCoreApplication>
#include <QEvent>

#include "common/HoverHelp.h"

// Translated in the context "QObject", where the catalogues keep them.
const char* const MainInterfaceHelp::kSelectedVisualPreview =
    QT_TRANSLATE_NOOP("QObject", "Selected media preview. Selected cue preview.");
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

MainInterfaceHelp::MainInterfaceHelp(std::vector<Entry> entries, QObject* filter,
                                     const std::vector<QObject*>& filtered)
    : entries(std::move(entries)), filter(filter) {
    if (!filter) return;
    for (QObject* object : filtered)
        if (object) object->installEventFilter(filter);
}

void MainInterfaceHelp::handleEvent(QObject* watched, QEvent* event) {
    if (HoverHelp::isEnter(event)) {
        if (!watched) return;
        for (const Entry& entry : entries)
            if (entry.object == watched) {
                HoverHelp::show(QCoreApplication::translate("QObject", entry.text));
                return;
            }
    } else if (HoverHelp::isLeave(event)) {
        HoverHelp::show(QString());
    }
}
