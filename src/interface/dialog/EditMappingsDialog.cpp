/*
 * Puts a mappings list in a dialog and wires the buttons to it. Edit and Delete trigger the list's
 * own actions, and the list's refreshButtons signal enables them to match its selection. Both
 * start disabled until the list reports one. The list's event listener goes on the event bus when
 * the dialog is built.
 */
#include "dialog/EditMappingsDialog.h"

#include <QAction>

#include "common/FontAdjust.h"
#include "core/EventBus.h"
#include "uiwidget/MappingsListView.h"
#include "uiwidget/MappingsListViewEventListener.h"
#include "ui_EditMappingsDialog.h"

EditMappingsDialog::EditMappingsDialog(QWidget* parent)
    : QDialog(parent, Qt::WindowTitleHint), ui(new Ui::editMappingsDialog) {
    ui->setupUi(this);
    T_StaticSingleton<FontAdjust>::Instance().adjust(this);
    ui->editButton->setEnabled(false);
    ui->deleteButton->setEnabled(false);
    connect(ui->closeButton, &QPushButton::clicked, this, &QDialog::close);
    connect(ui->editButton, &QPushButton::clicked, this, &EditMappingsDialog::editItem);
    connect(ui->deleteButton, &QPushButton::clicked, this, &EditMappingsDialog::deleteItem);
    connect(ui->treeWidget, &MappingsListView::refreshButtons, this, &EditMappingsDialog::refreshButtons);
    // For the list's whole life: the bus holds only a weak reference.
    T_StaticSingleton<EventBus>::Instance().addListener(ui->treeWidget->getEventListener());
}

EditMappingsDialog::~EditMappingsDialog() = default;

MappingsListView* EditMappingsDialog::getMappingsList() const { return ui->treeWidget; }

// This is the list's own action, so the button and the list do the same work.
void EditMappingsDialog::editItem() { ui->treeWidget->getEditAction()->trigger(); }

void EditMappingsDialog::deleteItem() { ui->treeWidget->getDeleteAction()->trigger(); }

// The list decides both states, since an item may allow deleting but not editing.
void EditMappingsDialog::refreshButtons(bool editEnabled, bool deleteEnabled) {
    ui->editButton->setEnabled(editEnabled);
    ui->deleteButton->setEnabled(deleteEnabled);
}
