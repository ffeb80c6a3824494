#pragma once

#include <memory>

#include <QDialog>

namespace Ui {
class editMappingsDialog;
}

class MappingsListView;

// The window in which every keyboard, MIDI and DMX assignment of the
// performance controls is reviewed, edited or deleted: a frame around the
// mappings list, which does the work. Every change takes effect when it is
// made; closing posts nothing.
class EditMappingsDialog : public QDialog {
    Q_OBJECT
public:
    explicit EditMappingsDialog(QWidget* parent);
    ~EditMappingsDialog() override;

    MappingsListView* getMappingsList() const;

private slots:
    void editItem();
    void deleteItem();
    void refreshButtons(bool editEnabled, bool deleteEnabled);

private:
    std::unique_ptr<Ui::editMappingsDialog> ui;
};
