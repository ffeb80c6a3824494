#pragma once

#include <memory>
#include <string>

#include <QDateTime>
#include <QHash>
#include <QIcon>
#include <QWidget>

#include "core/EventListener.h"

namespace Ui {
class menu;
}

class SequenceMenuEventListener;

// The bar above the sequence grid: the project's sequences with their
// thumbnails, the buttons that create, delete, rename and duplicate them, and
// the grid resolution. It changes nothing itself: it posts requests to the
// programming controller and shows what comes back.
class SequenceMenu : public QWidget, public EventListener {
    Q_OBJECT
public:
    explicit SequenceMenu(QWidget* parent = nullptr);
    ~SequenceMenu() override;

    std::shared_ptr<SequenceMenuEventListener> getEventListener() const { return listener; }
    void receiveEvent(std::shared_ptr<Event> event) override { handleEvent(event); }
    // On the posting thread; only the thumbnail report comes from elsewhere.
    virtual void handleEvent(std::shared_ptr<Event> event);

    bool eventFilter(QObject* watched, QEvent* event) override;

Q_SIGNALS:
    void callUpdateSequenceIcon();

private Q_SLOTS:
    void addSequence();
    void deleteSequence();
    void renameSequence();
    void newSequenceBtnClicked();
    void cancelNewSequenceBtnClicked();
    void renameSequenceBtnClicked();
    void cancelRenameSequenceBtnClicked();
    void currentIndexChanged(QString name);
    void updateCellsPerBeat(int index);
    void updateSequenceIcon();
    void duplicateSequenceClicked();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void showSequenceNames(const std::vector<std::string>& names);
    void showNameProposal(const std::string& name);
    void applyCellsPerBeat(int index);
    void postGridDimensions();
    void createSequence();
    void confirmRename();
    void deleteConfirmed();
    void hideNewEditor();
    void hideRenameEditor();
    void fillBeatCombo();
    // The sequence's thumbnail turned right side up, from a cache kept while the file is unchanged.
    QIcon thumbnail(const QString& path);

    std::unique_ptr<Ui::menu> ui;
    std::shared_ptr<SequenceMenuEventListener> listener;
    // Set by the menu's own question only: a confirmation from anywhere else deletes nothing.
    bool deletionAsked = false;
    struct CachedIcon {
        QDateTime modified;
        QIcon icon;
    };
    QHash<QString, CachedIcon> thumbnails;
};
