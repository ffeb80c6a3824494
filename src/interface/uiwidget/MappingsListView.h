#pragma once

#include <memory>

#include <QTreeWidget>

#include "core/EventListener.h"
#include "model/ControlMappingId.h"

class DmxMappingDialog;
class KeyboardMappingDialog;
class MappingsListViewEventListener;
class MidiMappingDialog;
class QAction;

// Every keyboard, MIDI and DMX assignment of the performance controls, one row
// per assigned input. A row is edited in its learn dialog; rows are deleted
// from the keyboard, the context menu or the dialog's buttons. The list never
// touches the model: it asks the key-mappings controller for the assignments
// after every change and shows its answer.
class MappingsListView : public QTreeWidget, public EventListener {
    Q_OBJECT
public:
    explicit MappingsListView(QWidget* parent = nullptr);
    ~MappingsListView() override;

    std::shared_ptr<MappingsListViewEventListener> getEventListener() const { return listener; }
    QAction* getEditAction() const { return editMappingAction; }
    QAction* getDeleteAction() const { return deleteMappingAction; }

    void receiveEvent(std::shared_ptr<Event> event) override;

signals:
    void refreshButtons(bool editEnabled, bool deleteEnabled);

private slots:
    void editAction();
    void deleteAction();
    void selectionHasChanged();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    // The learn dialog of one row, run modally.
    template <class Dialog, class Mapping>
    void runDialog(std::shared_ptr<Dialog>& holder, const Mapping& mapping, const ControlMappingId& id);

    bool mousePressed = false;
    QAction* editMappingAction = nullptr;
    QAction* deleteMappingAction = nullptr;
    std::shared_ptr<MappingsListViewEventListener> listener;
    std::shared_ptr<KeyboardMappingDialog> keyboardDialog;
    std::shared_ptr<MidiMappingDialog> midiDialog;
    std::shared_ptr<DmxMappingDialog> dmxDialog;
};
