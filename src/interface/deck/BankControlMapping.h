#pragma once

#include <array>
#include <memory>

#include <QWidget>

#include "model/DeckID.h"

namespace Ui {
class bankMapping;
}

class QPushButton;
class QSlider;
class TabControlMappingOverlay;

// The bank bar of one deck, shown only while a control is being learned: the
// previous and next bank buttons, the bank slider and sixteen bank buttons,
// each under an overlay on which keys, MIDI controls and DMX channels are
// assigned to bank switching. The controls have no actions of their own; keys
// pressed here are offered for learning.
class BankControlMapping : public QWidget {
    Q_OBJECT
public:
    static constexpr int BankCount = 16;

    explicit BankControlMapping(QWidget* parent = nullptr);
    ~BankControlMapping() override;

    // Before createBankOverlays.
    void setDeck(DeckID deck);
    void createBankOverlays();

    QPushButton* getNextButton() const;
    QPushButton* getPreviousButton() const;
    QSlider* getBankSlider() const;
    // Bank 0 to 15; null otherwise.
    TabControlMappingOverlay* getBankOverlay(int bank) const;
    QPushButton* getBankButton(int bank) const;

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    std::unique_ptr<Ui::bankMapping> ui;
    std::array<QPushButton*, BankCount> bankButtons{};
    std::array<TabControlMappingOverlay*, BankCount> bankOverlays{};
    DeckID deck = DECK_A;
};
