#pragma once

#include <QApplication>

// The program's Qt application object. Every event of the program is
// delivered through its notify.
class LumivaneApplication : public QApplication {
public:
    LumivaneApplication(int& argc, char** argv);
    ~LumivaneApplication() override;

    bool notify(QObject* receiver, QEvent* event) override;
};
