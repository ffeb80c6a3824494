#pragma once

#include <QMessageBox>
#include <QString>

class QDialog;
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

    // Null gives the questions back to the user.
    static void setResponder(Responder* responder);
    static Responder* responder();
};
