#pragma once

#include <vector>

#include <QObject>
#include <QPointer>

class QEvent;
namespace Ui {
class MainWindow;
}

// The status-bar help of the main form's controls that have no class of their
// own to give it (previews, sliders, deck and BPM buttons, the mapping page's
// buttons). The main window passes it every event it filters.
class MainInterfaceHelp : public QObject {
public:
    // Given the main form (not owned) and the object that filters the
    // controls' events (the main window, not owned).
    MainInterfaceHelp(Ui::MainWindow* form, QObject* filter);

    // Any event: the help of a control on entering it, the empty help on leaving any widget.
    void handleEvent(QObject* watched, QEvent* event);

private:
    struct Entry {
        QPointer<QObject> object;
        const char* text;
    };

    // The help texts, untranslated, in the order they are looked up.
    static const char* const kSelectedVisualPreview;
    static const char* const kOutputPreview;
    static const char* const kOutputPreviewSlider;
    static const char* const kSelectedVisualPreviewSlider;
    static const char* const kSequentialButton;
    static const char* const kRandomButton;
    static const char* const kManualButton;
    static const char* const kDeckPreview;
    static const char* const kDeckTimeLabel;
    static const char* const kPerformanceOutputPreview;
    static const char* const kBalanceSlider;
    static const char* const kBalanceLeft;
    static const char* const kBalanceRight;
    static const char* const kBpmValue;
    static const char* const kTapBeat;
    static const char* const kBeatDetect;
    static const char* const kBpmSlider;
    static const char* const kAddZone;
    static const char* const kMappingPreview;
    static const char* const kMappingView;
    static const char* const kTestPattern;
    static const char* const kAddDevice;
    static const char* const kForgetAllDevices;

    static std::vector<Entry> entriesOf(Ui::MainWindow* form);

    // The controls and their help texts.
    std::vector<Entry> entries;
    QObject* filter;
};
