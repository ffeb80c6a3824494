/*
 * Sets up a window holding a sequence grid on top of the programming world and gives tests the
 * pointer, drop and resize gestures a user would make on it. Every gesture takes scene
 * coordinates, maps them into the grid's viewport and sends the Qt events there one by one. At the
 * index set up here, a column is 40 pixels and holds 4 cells. Tests call showSequence after
 * placing cues so the grid shows them, then look up a cue's item by id through item, which yields
 * null once the grid has no item for that cue.
 */
#pragma once

// A sequence grid on the screen over the programming controller, with the
// pointer and drags a user would make on it.

#include <memory>

#include <QApplication>
#include <QMimeData>
#include <QMouseEvent>
#include <QVBoxLayout>

#include "ProgrammingWorld.h"
#include "model/VisualDimension.h"
#include "sequence/SequanceVisualElement.h"
#include "sequence/SequenceCursor.h"
#include "sequence/SequenceGrid.h"
#include "sequence/SequenceGridEventListener.h"
#include "sequence/SequenceGridSize.h"
#include "sequence/SequenceSceneGrid.h"
#include "visuallistwidget/VisualSources.h"

class GridWorld : public ProgrammingWorld {
protected:
    void SetUp() override {
        ProgrammingWorld::SetUp();
        // Index 1 gives 40-pixel square columns of 4 cells, which every pixel value in these tests
        // assumes.
        T_StaticSingleton<SequenceGridSize>::Instance().setCellsPerBeatIndex(1);
        window = std::make_unique<QWidget>();
        auto* layout = new QVBoxLayout(window.get());
        grid = new SequenceGrid(window.get());
        layout->addWidget(grid);
        // The size is fixed so the viewport's mapping from scene points stays the same from run to
        // run.
        window->resize(1000, 420);
        window->show();
        QApplication::setActiveWindow(window.get());
        listen(grid->getEventListener());
        // As the toolbar tells the engine when the page is entered.
        post(new GenericEvent<VisualDimension>(SequenceGridDimensions, VisualDimension(4, 40, 40)));
    }

    void TearDown() override {
        // Destroys the window and the grid it holds before the programming world is torn down.
        window.reset();
        // The singleton outlives each test, so an index changed by one test would otherwise carry
        // into the next.
        T_StaticSingleton<SequenceGridSize>::Instance().setCellsPerBeatIndex(1);
        ProgrammingWorld::TearDown();
    }

    // The programming sequence shown anew, as after choosing it in the menu.
    void showSequence() { post(new GenericEvent<std::string>(SelectSequence, sequence->getName())); }

    QPoint viewPoint(const QPointF& scenePoint) const { return grid->mapFromScene(scenePoint); }

    void mouse(QEvent::Type type, const QPointF& scenePoint, Qt::MouseButton button, Qt::MouseButtons held,
               Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        // The viewport receives the event, so the position is in viewport coordinates and the
        // global position is mapped from the viewport.
        const QPoint local = viewPoint(scenePoint);
        QMouseEvent event(type, QPointF(local), QPointF(grid->viewport()->mapToGlobal(local)), button, held, modifiers);
        QApplication::sendEvent(grid->viewport(), &event);
    }
    void press(const QPointF& at, Qt::KeyboardModifiers modifiers = Qt::NoModifier,
               Qt::MouseButton button = Qt::LeftButton) {
        mouse(QEvent::MouseButtonPress, at, button, button, modifiers);
    }
    void drag(const QPointF& to, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        // A move reports no button changing, with the left button held throughout.
        mouse(QEvent::MouseMove, to, Qt::NoButton, Qt::LeftButton, modifiers);
    }
    void release(const QPointF& at, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        mouse(QEvent::MouseButtonRelease, at, Qt::LeftButton, Qt::NoButton, modifiers);
    }
    void click(const QPointF& at, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        press(at, modifiers);
        release(at, modifiers);
    }

    // A drag from outside over the grid to the scene point, dropped there when
    // the grid accepts it; true when it did.
    bool dropAt(QMimeData& data, const QPointF& scenePoint) {
        const QPoint local = viewPoint(scenePoint);
        const Qt::DropActions actions = Qt::CopyAction | Qt::MoveAction;
        // An enter and then a move are sent, and whether the grid accepted the move decides
        // whether a drop follows.
        QDragEnterEvent enter(local, actions, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(grid->viewport(), &enter);
        QDragMoveEvent move(local, actions, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(grid->viewport(), &move);
        if (!move.isAccepted()) {
            // On refusal a leave is sent, so the grid sees the drag end without a drop.
            QDragLeaveEvent leave;
            QApplication::sendEvent(grid->viewport(), &leave);
            return false;
        }
        QDropEvent drop(QPointF(local), actions, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(grid->viewport(), &drop);
        return true;
    }

    // Drags the cue's right handle the given number of grid columns to the right.
    void stretchRightEdge(const VisualPositionElement* cue, int columns) {
        const QPointF handle = item(cue)->getRightHandle().center();
        press(handle);
        // Offsets of 25, 65 and 105 pixels from the handle centre each land one column further to
        // the right; the release happens at the last of them.
        for (int column = 1; column <= columns; ++column) drag(handle + QPointF(column * 40 - 15, 0));
        release(handle + QPointF(columns * 40 - 15, 0));
    }

    // Looks the item up by cue id, so it reflects whatever item the grid holds for the cue right
    // now.
    SequanceVisualElement* item(const VisualPositionElement* cue) const { return grid->findCueItem(cue->getId()); }
    QPointF middleOf(const VisualPositionElement* cue) const { return item(cue)->getBox().center(); }

    std::unique_ptr<QWidget> window;
    SequenceGrid* grid = nullptr;
};
