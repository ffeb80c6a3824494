#pragma once

#include <memory>
#include <string>
#include <vector>

#include "core/EventListener.h"

class QAction;
class QMenu;

// The context menu shared by the sequence cells of one deck: copy, paste, cut,
// clear, the "Set Sequence..." list of every sequence with its thumbnail, edit
// and grab thumbnail. The deck widget rebuilds it whenever the sequences or
// their thumbnails change; a cell marks its own sequence and shows it. Never on
// the bus, though a listener by descent.
class PFSequenceWidgetPopUpMenu : public EventListener {
public:
    PFSequenceWidgetPopUpMenu();
    ~PFSequenceWidgetPopUpMenu() override;

    void receiveEvent(std::shared_ptr<Event>) override {}

    void buildMenu();
    // Checks the entries of that sequence name and unchecks the others.
    void checkSequence(const std::string& name);

    QAction* getCopyAction() const { return copyAction; }
    QAction* getPasteAction() const { return pasteAction; }
    QAction* getCutAction() const { return cutAction; }
    QAction* getClearAction() const { return clearAction; }
    QAction* getEditAction() const { return editAction; }
    QAction* getGrabThumbnailAction() const { return grabThumbnailAction; }
    QMenu* getMenu() const { return menu.get(); }
    const std::vector<QAction*>& getSequenceActions() const { return sequenceActions; }

private:
    std::unique_ptr<QMenu> menu;
    QAction* copyAction = nullptr;
    QAction* pasteAction = nullptr;
    QAction* cutAction = nullptr;
    QAction* clearAction = nullptr;
    QAction* editAction = nullptr;
    QAction* grabThumbnailAction = nullptr;
    QMenu* setSequenceMenu = nullptr;
    std::vector<QAction*> sequenceActions;
};
