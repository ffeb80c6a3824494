#pragma once

#include <array>
#include <memory>

#include <QWidget>

namespace Ui {
class pfSequenceGrid;
}

class PFSequenceWidget;
class PFSequenceWidgetPopUpMenu;

// One bank of a deck: 36 sequence cells in six rows of six. It numbers its
// cells, hands them the bank, the deck and the deck's cell menu, registers
// their listeners, and passes their gestures on with its bank number.
class PFSequenceGridWidget : public QWidget {
    Q_OBJECT
public:
    static constexpr int CellCount = 36;

    explicit PFSequenceGridWidget(QWidget* parent = nullptr);
    ~PFSequenceGridWidget() override;

    // Cell 1 to 36; null otherwise.
    PFSequenceWidget* getCell(unsigned short number) const;
    void setBankNumber(int number);
    void setPopUpMenu(PFSequenceWidgetPopUpMenu* menu);
    void setDeckID(int deck);

signals:
    void bankCellSelected(unsigned short bank, unsigned short cell);
    void bankCellDeselected(unsigned short bank, unsigned short cell);
    void grabThumbnail(unsigned short bank, unsigned short cell);

public slots:
    void cellSelected(unsigned short cell);
    void cellDeselected(unsigned short cell);
    void grabThumbnail(unsigned short cell);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    std::unique_ptr<Ui::pfSequenceGrid> ui;
    std::array<PFSequenceWidget*, CellCount> cells{};
    unsigned short bankNumber = 0;
};
