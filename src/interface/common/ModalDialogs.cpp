/*
 * Routes every modal dialog, message box, text prompt, context menu and file chooser through one
 * place. With a Responder installed, it answers and nothing is shown; otherwise the real Qt dialog
 * runs. Responders see only titles, texts, buttons and filters, never the parent, folder or
 * default button.
 */
#include "common/ModalDialogs.h"

#include <QAction>
#include <QDialog>
#include <QFileDialog>
#include <QInputDialog>
#include <QLineEdit>
#include <QMenu>

namespace {
// Not owned; setting nullptr restores the real dialogs. Read on each call, so a change applies to
// the next dialog.
ModalDialogs::Responder* installed = nullptr;
}

void ModalDialogs::setResponder(Responder* responder) { installed = responder; }

ModalDialogs::Responder* ModalDialogs::responder() { return installed; }

int ModalDialogs::exec(QDialog* dialog) {
    // A null dialog counts as rejected, whether or not a responder is installed.
    if (!dialog) return QDialog::Rejected;
    if (installed) return installed->answerDialog(dialog);
    return dialog->exec();
}

QMessageBox::StandardButton ModalDialogs::message(QMessageBox::Icon icon, QWidget* parent, const QString& title,
                                                  const QString& text, QMessageBox::StandardButtons buttons,
                                                  QMessageBox::StandardButton defaultButton) {
    if (installed) return installed->answerMessage(icon, title, text, buttons);
    QMessageBox box(icon, title, text, buttons, parent);
    box.setDefaultButton(defaultButton);
    box.exec();
    return box.standardButton(box.clickedButton());
}

QMessageBox::StandardButton ModalDialogs::information(QWidget* parent, const QString& title, const QString& text) {
    return message(QMessageBox::Information, parent, title, text);
}

QMessageBox::StandardButton ModalDialogs::critical(QWidget* parent, const QString& title, const QString& text) {
    return message(QMessageBox::Critical, parent, title, text);
}

bool ModalDialogs::confirm(QWidget* parent, const QString& title, const QString& text) {
    // Only Yes counts as confirming, and No is the default button.
    return message(QMessageBox::Question, parent, title, text, QMessageBox::Yes | QMessageBox::No,
                   QMessageBox::No) == QMessageBox::Yes;
}

bool ModalDialogs::getText(QWidget* parent, const QString& title, const QString& label, QString& text) {
    if (installed) return installed->answerText(title, label, text);
    bool confirmed = false;
    QString answer = QInputDialog::getText(parent, title, label, QLineEdit::Normal, text, &confirmed);
    // text is both input and output: it pre-fills the field and is overwritten only when the user
    // confirms.
    if (confirmed) text = answer;
    return confirmed;
}

QAction* ModalDialogs::execMenu(QMenu* menu, const QPoint& position) {
    if (!menu) return nullptr;
    // QMenu::exec triggers the chosen action itself, and the responder branch below does the same.
    if (!installed) return menu->exec(position);
    // As a click on the entry would.
    QAction* chosen = installed->answerMenu(menu);
    if (chosen) chosen->trigger();
    return chosen;
}

QString ModalDialogs::getOpenFileName(QWidget* parent, const QString& caption, const QString& folder,
                                      const QString& filter) {
    // Open and save go to the same responder call, which gets only the caption and the filter.
    if (installed) return installed->answerFileName(caption, filter);
    return QFileDialog::getOpenFileName(parent, caption, folder, filter);
}

QString ModalDialogs::getSaveFileName(QWidget* parent, const QString& caption, const QString& folder,
                                      const QString& filter) {
    if (installed) return installed->answerFileName(caption, filter);
    return QFileDialog::getSaveFileName(parent, caption, folder, filter);
}
