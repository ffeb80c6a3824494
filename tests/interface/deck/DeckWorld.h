#pragma once

// The two deck widgets as the performance page binds them, over the real
// performance and deck controllers, with sequences whose thumbnails are
// written as the image service writes them (BMP, bottom row first) and an
// undo stack standing in for the main window's.

#include <memory>
#include <string>
#include <vector>

#include <QColor>

#include "InterfaceWorld.h"
#include "UndoDesk.h"
#include "deck/deckwidget.h"

class DeckController;
class PerformanceController;
class PFSequenceWidget;

class DeckWorld : public InterfaceWorld {
protected:
    void SetUp() override;
    void TearDown() override;

    // The controllers the page creates, entered into performance mode.
    void startEngine();
    // A sequence of the application with a thumbnail whose upper half (as
    // shown) has the first colour and lower half the second.
    void addSequence(const std::string& name, const QColor& upper, const QColor& lower);
    static void writeThumbnail(const std::string& path, const QColor& upper, const QColor& lower,
                               const char* format = "bmp", int width = 96, int height = 64);
    std::string thumbnailOf(const std::string& name) const;
    // Maps the sequence to a cell through the performance controller (0-based).
    void map(int bank, int cell, const std::string& name);
    // The colour shown in the middle of a cell's upper or lower half.
    QColor shown(DeckWidget* deck, int bank, int cell, bool upper);
    PFSequenceWidget* cell(DeckWidget* deck, int bank, int cell) { return deck->getCell(bank, cell); }
    void settle();
    using InterfaceWorld::post;
    void post(const std::shared_ptr<Event>& event) { T_StaticSingleton<EventBus>::Instance().postEvent(event); }

    std::string sequenceFolder;
    std::unique_ptr<QWidget> host;
    DeckWidget* deckA = nullptr;
    DeckWidget* deckB = nullptr;
    std::shared_ptr<PerformanceController> performance;
    std::shared_ptr<DeckController> controllerA;
    std::shared_ptr<DeckController> controllerB;
    std::shared_ptr<UndoDesk> window;
};
