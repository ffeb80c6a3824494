/*
 * Builds the right-click menu of the deck's sequence cells and marks one sequence in it. buildMenu
 * replaces the whole menu each time it is called, so it creates new fixed actions and a "Set
 * Sequence..." submenu holding one checkable entry for each sequence the application currently
 * has. checkSequence then works only on those submenu entries, matching them by their visible
 * text.
 */
#include "deck/PFSequenceWidgetPopUpMenu.h"

#include <QIcon>
#include <QMenu>
#include <QPixmap>

#include "core/ServiceManager.h"
#include "deck/PerformanceResources.h"
#include "deck/ThumbnailCache.h"
#include "model/Application.h"
#include "model/Sequence.h"

PFSequenceWidgetPopUpMenu::PFSequenceWidgetPopUpMenu() { ensurePerformanceResources(); }

PFSequenceWidgetPopUpMenu::~PFSequenceWidgetPopUpMenu() = default;

void PFSequenceWidgetPopUpMenu::buildMenu() {
    // The old menu takes its submenu and actions with it.
    menu.reset(new QMenu());
    copyAction = menu->addAction(QIcon(":/Icons/Icons/Common/copy.png"), "Copy");
    pasteAction = menu->addAction(QIcon(":/Icons/Icons/Common/paste.png"), "Paste");
    cutAction = menu->addAction(QIcon(":/Icons/Icons/Common/cut-light.png"), "Cut");
    clearAction = menu->addAction(QIcon(":/Icons/Icons/Common/clear.png"), "Clear");
    menu->addSeparator();
    setSequenceMenu = menu->addMenu("Set Sequence...");
    editAction = menu->addAction("Edit");
    grabThumbnailAction = menu->addAction("Grab Thumbnail");
    // The entries from the previous build were destroyed along with the old menu, so their
    // pointers are dropped here before the list is refilled.
    sequenceActions.clear();

    auto application = T_StaticSingleton<ServiceManager>::Instance().getApplication();
    // With no application, the menu still gets all its fixed actions, but the sequence submenu is
    // left empty.
    if (!application) return;
    ThumbnailCache& thumbnails = ThumbnailCache::instance();
    for (const auto& sequence : application->getSequences()) {
        if (!sequence) continue;
        const QImage& picture = thumbnails.picture(sequence->getSequenceThumbnail());
        // A sequence whose thumbnail has no picture gets an empty icon instead of a null pixmap.
        QIcon icon = picture.isNull() ? QIcon() : QIcon(QPixmap::fromImage(picture));
        QAction* action = setSequenceMenu->addAction(icon, QString::fromStdString(sequence->getName()));
        action->setCheckable(true);
        sequenceActions.push_back(action);
    }
}

void PFSequenceWidgetPopUpMenu::checkSequence(const std::string& name) {
    // Matching is by entry text, so any two sequences with the same name are checked or unchecked
    // together, and a name that matches no entry leaves every entry unchecked.
    for (QAction* action : sequenceActions) action->setChecked(action->text().toStdString() == name);
}
