#pragma once

// Stands in for the user at every modal dialog, message box and text question
// while it lives: each answer is taken from its queue in turn, and what was
// asked is kept.

#include <deque>
#include <functional>
#include <string>
#include <vector>

#include <QAction>
#include <QDialog>
#include <QMenu>

#include "common/ModalDialogs.h"

class AnsweringUser : public ModalDialogs::Responder {
public:
    struct Message {
        QMessageBox::Icon icon;
        QString title;
        QString text;
    };
    // Works the dialog as a user would (it is shown meanwhile) and returns its result.
    typedef std::function<int(QDialog*)> DialogAnswer;

    AnsweringUser() { ModalDialogs::setResponder(this); }
    ~AnsweringUser() override { ModalDialogs::setResponder(nullptr); }

    void onDialog(DialogAnswer answer) { dialogAnswers.push_back(std::move(answer)); }
    void onMessage(QMessageBox::StandardButton button) { messageAnswers.push_back(button); }
    // An empty optional text cancels the question.
    void typeText(const QString& text) { textAnswers.push_back({true, text}); }
    void cancelText() { textAnswers.push_back({false, QString()}); }
    // The entry of that text (searched in submenus too); an empty text closes the menu.
    void chooseMenuEntry(const QString& text) { menuAnswers.push_back(text); }
    // An empty path cancels the file dialog.
    void chooseFile(const QString& path) { fileAnswers.push_back(path); }

    int answerDialog(QDialog* dialog) override {
        ++dialogsRun;
        if (dialogAnswers.empty()) return QDialog::Rejected;
        DialogAnswer answer = dialogAnswers.front();
        dialogAnswers.pop_front();
        dialog->setResult(QDialog::Rejected);
        dialog->show();
        int result = answer(dialog);
        dialog->hide();
        return result;
    }
    QMessageBox::StandardButton answerMessage(QMessageBox::Icon icon, const QString& title, const QString& text,
                                              QMessageBox::StandardButtons buttons) override {
        messages.push_back({icon, title, text});
        if (messageAnswers.empty()) return (buttons & QMessageBox::Ok) ? QMessageBox::Ok : QMessageBox::No;
        QMessageBox::StandardButton button = messageAnswers.front();
        messageAnswers.pop_front();
        return button;
    }
    bool answerText(const QString& title, const QString& label, QString& text) override {
        questions.push_back(title + ": " + label + " [" + text + "]");
        if (textAnswers.empty()) return false;
        auto answer = textAnswers.front();
        textAnswers.pop_front();
        if (answer.first) text = answer.second;
        return answer.first;
    }

    QAction* answerMenu(QMenu* menu) override {
        QStringList entries;
        for (QAction* action : menu->actions())
            if (!action->isSeparator() && action->isVisible())
                entries << action->text() + (action->isEnabled() ? "" : " (disabled)");
        menus.push_back(entries);
        if (menuAnswers.empty()) return nullptr;
        QString text = menuAnswers.front();
        menuAnswers.pop_front();
        return text.isEmpty() ? nullptr : findEntry(menu, text);
    }
    QString answerFileName(const QString& caption, const QString&) override {
        fileDialogs.push_back(caption);
        if (fileAnswers.empty()) return QString();
        QString path = fileAnswers.front();
        fileAnswers.pop_front();
        return path;
    }

    int dialogsRun = 0;
    // The entries of every menu shown, in order.
    std::vector<QStringList> menus;
    std::vector<QString> fileDialogs;
    std::vector<Message> messages;
    std::vector<QString> questions;

private:
    static QAction* findEntry(QMenu* menu, const QString& text) {
        for (QAction* action : menu->actions()) {
            if (action->text() == text && action->isEnabled() && action->isVisible()) return action;
            if (action->menu())
                if (QAction* inner = findEntry(action->menu(), text)) return inner;
        }
        return nullptr;
    }

    std::deque<DialogAnswer> dialogAnswers;
    std::deque<QString> menuAnswers;
    std::deque<QString> fileAnswers;
    std::deque<QMessageBox::StandardButton> messageAnswers;
    std::deque<std::pair<bool, QString>> textAnswers;
};
