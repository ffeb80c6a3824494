/*
 * Builds the bank bar of one deck: it looks up sixteen bank buttons, the previous and next buttons
 * and the slider from the form and styles them. Once setDeck has named the deck,
 * createBankOverlays puts a bank overlay over each button. Keys pressed on the bar are posted to
 * the event bus and not passed on.
 */
#include "deck/BankControlMapping.h"

#include <QIcon>
#include <QKeyEvent>
#include <QPushButton>
#include <QSlider>

#include "common/KeyboardLayout.h"
#include "common/TabControlMappingOverlay.h"
#include "core/EventBus.h"
#include "deck/PerformanceResources.h"
#include "ui_BankControlMapping.h"

BankControlMapping::BankControlMapping(QWidget* parent) : QWidget(parent), ui(new Ui::bankMapping) {
    ensurePerformanceResources();
    ui->setupUi(this);
    // Bank 0 is the button named pushButton_1, bank 15 is pushButton_16.
    for (int bank = 0; bank < BankCount; ++bank)
        bankButtons[bank] = findChild<QPushButton*>(QString("pushButton_%1").arg(bank + 1));
    ui->pushButton_next->setToolTip(tr("Next bank"));
    ui->pushButton_next->setIcon(QIcon(":/Icons/Icons/Performance/next-bank.png"));
    ui->pushButton_prev->setToolTip(tr("Previous bank"));
    ui->pushButton_prev->setIcon(QIcon(":/Icons/Icons/Performance/previous-bank.png"));
    // The bank slider carries the object name pushButton_scroll; its sheet keeps it transparent
    // and draws the handle from an image.
    ui->pushButton_scroll->setStyleSheet(
        "QSlider{background: transparent;;}QSlider:handle:horizontal{image: "
        "url(':/Icons/Icons/Performance/bank-slider-handle.png');}");
    // All sixteen buttons get the first button's font made bold.
    QFont font = ui->pushButton_1->font();
    font.setBold(true);
    for (QPushButton* button : bankButtons) button->setFont(font);
}

BankControlMapping::~BankControlMapping() = default;

void BankControlMapping::setDeck(DeckID value) { deck = value; }

void BankControlMapping::createBankOverlays() {
    // Every deck other than DECK_A maps to the deck B component, so setDeck must come first.
    const ControlMappableComponent component = deck != DECK_A ? CMC_DECK_B_TABS : CMC_DECK_A_TABS;
    for (int bank = 0; bank < BankCount; ++bank)
        bankOverlays[bank] = new TabControlMappingOverlay(component, true, bankButtons[bank], bank, nullptr);
}

QPushButton* BankControlMapping::getNextButton() const { return ui->pushButton_next; }
QPushButton* BankControlMapping::getPreviousButton() const { return ui->pushButton_prev; }
QSlider* BankControlMapping::getBankSlider() const { return ui->pushButton_scroll; }

TabControlMappingOverlay* BankControlMapping::getBankOverlay(int bank) const {
    // Null for an out-of-range bank, and for every bank until createBankOverlays has run.
    return bank >= 0 && bank < BankCount ? bankOverlays[bank] : nullptr;
}

QPushButton* BankControlMapping::getBankButton(int bank) const {
    return bank >= 0 && bank < BankCount ? bankButtons[bank] : nullptr;
}

void BankControlMapping::keyPressEvent(QKeyEvent* event) {
    // Read as the main window reads keys: it posts the release, which goes on to it.
    if (!event->isAutoRepeat())
        T_StaticSingleton<EventBus>::Instance().postEvent(
            new GenericPairEvent<int, int>(KeyPressed, KeyboardLayout::current().unshiftedKey(*event),
                                           static_cast<int>(event->modifiers())));
    // Always accepted, so an auto-repeated key is dropped as well and no press reaches the parent.
    event->accept();
}
