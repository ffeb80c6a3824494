/*
 * Builds the two-deck interface that the deck tests drive. SetUp places both deck widgets in one
 * shown host window beside an undo desk, with a folder for sequence thumbnails. startEngine adds
 * the performance and deck controllers and starts the event bus, so it has to follow SetUp. Tests
 * then add sequences and map them to cells by event, and read what a cell shows by grabbing it.
 * settle pumps the Qt event loop between those steps.
 */
#include "DeckWorld.h"

#include <filesystem>

#include <QCoreApplication>
#include <QHBoxLayout>
#include <QImage>
#include <QPainter>

#include "controllers/DeckController.h"
#include "controllers/PerformanceController.h"
#include "deck/DeckWidgetEventListener.h"
#include "deck/pfsequencewidget.h"
#include "model/Application.h"
#include "model/SequenceCellMappingEvent.h"

void DeckWorld::SetUp() {
    InterfaceWorld::SetUp();
    // Thumbnails are written into this folder, so it has to exist before any sequence is added.
    sequenceFolder = home.path() + "/Sequences/";
    std::filesystem::create_directories(sequenceFolder);
    host = std::make_unique<QWidget>();
    // The layout and both decks are children of host, so destroying host deletes them.
    auto* layout = new QHBoxLayout(host.get());
    deckA = new DeckWidget(host.get());
    deckB = new DeckWidget(host.get());
    layout->addWidget(deckA);
    layout->addWidget(deckB);
    // The decks get a real size, so a cell's grab has pixels to sample.
    host->resize(1300, 400);
    deckA->setDeckID(DECK_A);
    deckB->setDeckID(DECK_B);
    listen(deckA->getEventListener());
    listen(deckB->getEventListener());
    window = std::make_shared<UndoDesk>();
    listen(window);
    host->show();
    settle();
}

void DeckWorld::TearDown() {
    // Resetting host deletes deckA and deckB with it, so those raw pointers must not be used after
    // this line.
    host.reset();
    controllerA.reset();
    controllerB.reset();
    performance.reset();
    window.reset();
    InterfaceWorld::TearDown();
}

void DeckWorld::startEngine() {
    performance = std::make_shared<PerformanceController>();
    controllerA = std::make_shared<DeckController>(DECK_A);
    controllerB = std::make_shared<DeckController>(DECK_B);
    listen(controllerA);
    listen(controllerB);
    listen(performance);
    // The bus starts only after every controller is passed to listen.
    T_StaticSingleton<EventBus>::Instance().start();
    post(PerformanceModeEntered);
    settle();
    // Events from entering performance mode are dropped, so a test sees only the events its own
    // actions cause.
    recorder->clear();
}

void DeckWorld::writeThumbnail(const std::string& path, const QColor& upper, const QColor& lower, const char* format,
                               int width, int height) {
    QImage picture(width, height, QImage::Format_RGB32);
    QPainter painter(&picture);
    painter.fillRect(0, 0, width, height / 2, upper);
    // The lower band gets height - height / 2 rows, so odd heights are fully filled: for a height
    // of 65 the upper half has 32 rows and the lower half 33.
    painter.fillRect(0, height / 2, width, height - height / 2, lower);
    painter.end();
    // Stored bottom row first, as the image service does.
    picture.mirrored(false, true).save(QString::fromStdString(path), format);
}

// For "Intro" this gives sequenceFolder + "Intro.tmb". It is written in BMP by default despite the
// extension.
std::string DeckWorld::thumbnailOf(const std::string& name) const { return sequenceFolder + name + ".tmb"; }

void DeckWorld::addSequence(const std::string& name, const QColor& upper, const QColor& lower) {
    auto* sequence = new Sequence();
    sequence->setName(name);
    sequence->setSequencePath(sequenceFolder);
    application->addCue(sequence);
    writeThumbnail(thumbnailOf(name), upper, lower);
}

void DeckWorld::map(int bank, int cell, const std::string& name) {
    // Every mapping is posted for DECK_A, with bank and cell narrowed to unsigned short.
    post(new SequenceCellMappingEvent(MapSequenceToCell, static_cast<unsigned short>(bank),
                                      static_cast<unsigned short>(cell), name, DECK_A));
    settle();
}

QColor DeckWorld::shown(DeckWidget* deck, int bank, int number, bool upper) {
    PFSequenceWidget* widget = cell(deck, bank, number);
    QImage picture = widget->grab().toImage();
    // Samples the grab's centre column at a quarter and at three quarters of its height: a 100x75
    // cell gives (50, 18) or (50, 56).
    return picture.pixelColor(picture.width() / 2, upper ? picture.height() / 4 : picture.height() * 3 / 4);
}

void DeckWorld::settle() {
    // Several passes are made rather than one, so that events queued while handling one pass are
    // also handled.
    for (int i = 0; i < 5; ++i) QCoreApplication::processEvents();
}
