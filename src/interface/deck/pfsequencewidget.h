#pragma once

#include <memory>
#include <string>

#include <QPixmap>
#include <QPoint>
#include <QPushButton>

#include "core/EventListener.h"
#include "model/ControlMappingTypes.h"

namespace Ui {
class pfSequence;
}

class DeckCellControlMappingOverlay;
class MappingDmx;
class MappingKey;
class MappingMidi;
class PFSequenceWidgetEventListener;
class PFSequenceWidgetPopUpMenu;
class QMimeData;

// One cell of a bank of a performance deck: shows the thumbnail of the sequence
// mapped to it and the deck's mark, triggers the cell when pressed, and moves,
// copies, cuts, pastes, clears, sets and edits the mapped sequence. Every change
// of the mapping goes out as an undoable command; what the cell shows changes
// only when the engine sends the grid again. Its overlay shows the controls
// mapped to the cell position.
class PFSequenceWidget : public QPushButton, public EventListener {
    Q_OBJECT
public:
    // Sequence names are file names; nothing longer is taken from a drop or the clipboard.
    static constexpr int MaxNameBytes = 255;
    static constexpr const char* NameFormat = "sequenceCopying/name";
    static constexpr const char* CellFormat = "sequenceCopying/cellNumber";
    static constexpr const char* BankFormat = "sequenceCopying/bankNumber";

    explicit PFSequenceWidget(QWidget* parent = nullptr);
    ~PFSequenceWidget() override;

    void setCellNumber(int number) { cellNumber = static_cast<unsigned short>(number); }
    void setBankNumber(int number) { bankNumber = static_cast<unsigned short>(number); }
    void setDeckID(int deck) { deckId = deck; }
    void setPopUpMenu(PFSequenceWidgetPopUpMenu* menu) { popUpMenu = menu; }
    int getCellNumber() const { return cellNumber; }
    int getBankNumber() const { return bankNumber; }
    int getDeckID() const { return deckId; }
    std::shared_ptr<PFSequenceWidgetEventListener> getEventListener() const { return listener; }

    void setSequenceName(const std::string& name) { sequenceName = name; }
    void setSequenceThumbnail(const std::string& path) { thumbnailPath = path; }
    const std::string& getSequenceName() const { return sequenceName; }
    const std::string& getSequenceThumbnail() const { return thumbnailPath; }
    void clearSequenceData();

    void setSelected(bool on);
    bool isSelected() const { return selected; }

    void setKeyMapping(const MappingKey& key);
    void clearKeyMapping();
    void setMidiMapping(const MappingMidi& midi);
    void clearMidiMapping();
    void setDmxMapping(const MappingDmx& dmx);
    void clearDmxMapping();
    void refreshMappingDisplay();
    void setEditButtonHeight(int height);
    int getEditButtonWidth() const;
    DeckCellControlMappingOverlay* getOverlay() const { return overlay; }
    QPushButton* getEditButton() const;

    void receiveEvent(std::shared_ptr<Event> event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

    // The drag data of a cell's sequence. Only data made here is taken by a
    // drop: drags from other programs are refused.
    static QMimeData* makeDragData(const std::string& name, int cell, int bank);

signals:
    void cellSelected(unsigned short cell);
    void cellDeselected(unsigned short cell);
    void grabThumbnail(unsigned short cell);

public slots:
    void editSequenceButtonClicked();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void startDrag();
    void paintSelectionFrame(QPainter& painter);
    void copySequence();
    void pasteSequence();
    void cutSequence();
    void clearSequence();
    void editSequence();
    void setSequence(const std::string& name);
    void postDelete();
    // The sequence name the clipboard holds, when this program put it there.
    static bool clipboardName(std::string& name);

    std::unique_ptr<Ui::pfSequence> ui;
    unsigned short bankNumber = 0;
    unsigned short cellNumber = 0;
    int deckId = 0;
    std::string sequenceName;
    std::string thumbnailPath;
    bool selected = false;
    bool editMode = true;
    int controlMappingMode = CONTROL_MAPPING_MODE_NONE;
    QPoint dragStartPosition;
    PFSequenceWidgetPopUpMenu* popUpMenu = nullptr;
    std::shared_ptr<PFSequenceWidgetEventListener> listener;
    DeckCellControlMappingOverlay* overlay = nullptr;
    // The thumbnail scaled to the cell, redone when the picture or the size changes.
    QPixmap scaledThumbnail;
    quint64 scaledSerial = 0;
};
