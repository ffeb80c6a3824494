#pragma once

#include <QMessageBox>
#include <QString>

class QAction;
class QDialog;
class QMenu;
class QPoint;
class QWidget;

// Every modal run of a dialog, message box or text question goes through here,
// so that tests can answer in place of the user.
class ModalDialogs {
public:
    // Stands in for the user while installed.
    class Responder {
    public:
        virtual ~Responder() = default;
        // Answers a dialog that would have run modally; returns its result code.
        virtual int answerDialog(QDialog* dialog) = 0;
        virtual QMessageBox::StandardButton answerMessage(QMessageBox::Icon icon, const QString& title,
                                                          const QString& text,
                                                          QMessageBox::StandardButtons buttons) = 0;
        // Fills text and returns true to confirm, false to cancel.
        virtual bool answerText(const QString& title, const QString& label, QString& text) = 0;
        // The entry chosen in a pop-up menu; null closes it without a choice.
        virtual QAction* answerMenu(QMenu*) { return nullptr; }
        // The file chosen in a file dialog; empty cancels it.
        virtual QString answerFileName(const QString& caption, const QString& filter) {
            (void)caption;
            (void)filter;
            return QString();
        }
    };

    // QDialog::exec, or the responder's answer.
    static int exec(QDialog* dialog);

    static QMessageBox::StandardButton message(QMessageBox::Icon icon, QWidget* parent, const QString& title,
                                               const QString& text,
                                               QMessageBox::StandardButtons buttons = QMessageBox::Ok,
                                               QMessageBox::StandardButton defaultButton = QMessageBox::NoButton);
    static QMessageBox::StandardButton information(QWidget* parent, const QString& title, const QString& text);
    static QMessageBox::StandardButton critical(QWidget* parent, const QString& title, const QString& text);
    // Yes or No, No by default.
    static bool confirm(QWidget* parent, const QString& title, const QString& text);

    // A one-line text question; text holds the start text and, when the user
    // confirms, the answer.
    static bool getText(QWidget* parent, const QString& title, const QString& label, QString& text);

    // QMenu::exec at the position, or the responder's choice, triggered as a click would.
    static QAction* execMenu(QMenu* menu, const QPoint& position);

    // The platform's file dialogs; an empty path when cancelled.
    static QString getOpenFileName(QWidget* parent, const QString& caption, const QString& folder,
                                   const QString& filter);
    static QString getSaveFileName(QWidget* parent, const QString& caption, const QString& folder,
                                   const QString& filter);

    // Null gives the questions back to the user.
    static void setResponder(Responder* responder);
    static Responder* responder();
};
