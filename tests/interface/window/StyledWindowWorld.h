#pragma once

// The real main window with the program's style sheets applied, as main
// applies them, and its geometry answered: for tests that look at what the
// sheets draw, where a more specific rule elsewhere may outrank a panel's.

#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include <QCoreApplication>
#include <QLabel>
#include <QLineEdit>
#include <QAbstractSpinBox>
#include <QStyle>
#include <QStyleOptionSpinBox>
#include <QSettings>
#include <QStackedWidget>
#include <QTest>

#include "InterfaceWorld.h"
#include "QuillamapInterface.h"
#include "ui_MainWindow.h"
#include "common/ProgramStartup.h"
#include "controllers/LoadApplicationGeometryEvent.h"

class StyledWindowWorld : public InterfaceWorld {
protected:
    void SetUp() override {
        InterfaceWorld::SetUp();
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope,
                           QString::fromStdString(home.path() + "/.config"));
        window = std::make_unique<QuillamapInterface>();
        form = window->getForm();
        loadStyleSheets(window.get());
        // What main asks once the window is built; the start-up controller answers.
        post(new LoadApplicationGeometryEvent(LoadApplicationGeometry, 1920, 1080, 1280, 640));
        window->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    }
    void TearDown() override {
        window.reset();
        InterfaceWorld::TearDown();
    }

    // The mode of the page, switched as the toolbar switches it.
    void showPage(QWidget* page) {
        post(new GenericEvent<int>(SwitchApplicationMode, form->stackedWidget->indexOf(page)));
        QCoreApplication::processEvents();
        ASSERT_EQ(form->stackedWidget->currentWidget(), page);
    }
    template <class T>
    T* find(const char* name) {
        T* found = window->findChild<T*>(name);
        EXPECT_TRUE(found) << name;
        return found;
    }

    std::unique_ptr<QuillamapInterface> window;
    Ui::MainWindow* form = nullptr;
};

// Shows (true) or hides (false) a widget's text, for telling its glyphs from its ground.
inline std::function<void(bool)> labelText(QLabel* label) {
    const QString text = label ? label->text() : QString();
    return [label, text](bool on) { label->setText(on ? text : QString()); };
}
inline std::function<void(bool)> lineText(QLineEdit* edit) {
    const QString text = edit ? edit->text() : QString();
    return [edit, text](bool on) { edit->setText(on ? text : QString()); };
}

// Where the spin box's style draws its step button, with the arrow on it.
inline QRect stepButtonOf(QAbstractSpinBox* spin, QStyle::SubControl step) {
    QStyleOptionSpinBox option;
    option.initFrom(spin);
    option.subControls = QStyle::SC_All;
    option.frame = spin->hasFrame();
    option.buttonSymbols = spin->buttonSymbols();
    return spin->style()->subControlRect(QStyle::CC_SpinBox, &option, step, spin);
}
