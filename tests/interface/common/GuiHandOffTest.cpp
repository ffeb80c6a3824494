#include <gtest/gtest.h>

#include <memory>
#include <thread>
#include <vector>

#include <QCoreApplication>
#include <QObject>
#include <QThread>

#include "common/GuiHandOff.h"
#include "common/GuiThreadListener.h"

// Calls handed over from other threads run on the GUI thread, in the order each
// thread posted them, and only while their object lives.
TEST(GuiHandOffTest, CallsFromAnotherThreadRunOnTheGuiThreadInOrderWhileTheirObjectLives) {
    QObject kept;
    auto gone = std::make_unique<QObject>();
    std::vector<int> ran;
    bool allOnGuiThread = true;
    QThread* gui = QCoreApplication::instance()->thread();
    std::thread poster([&] {
        for (int i = 0; i < 50; ++i) {
            QObject* guard = i % 2 ? gone.get() : &kept;
            runOnGuiThread(guard, [&, i] {
                allOnGuiThread = allOnGuiThread && QThread::currentThread() == gui;
                ran.push_back(i);
            });
        }
    });
    poster.join();
    EXPECT_TRUE(ran.empty()) << "a call ran on the posting thread";
    gone.reset();
    QCoreApplication::processEvents();
    std::vector<int> expected;
    for (int i = 0; i < 50; i += 2) expected.push_back(i);
    EXPECT_EQ(ran, expected) << "calls of a deleted object must be dropped, the others run in order";
    EXPECT_TRUE(allOnGuiThread);
}

// On the GUI thread itself a call runs at once.
TEST(GuiHandOffTest, OnTheGuiThreadACallRunsAtOnce) {
    QObject object;
    bool ran = false;
    runOnGuiThread(&object, [&] { ran = true; });
    EXPECT_TRUE(ran);
}
