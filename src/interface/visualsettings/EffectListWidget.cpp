/*
 * Shows a chooser over the effect names that come with EffectListLoaded, where position 0 is no
 * effect and position k is the k-th name. receiveEvent stores the list and, on the current-effect
 * signal set on the listener, finds the announced effect's name and moves currentIndex, so
 * refreshDisplay can show the previous, current and next names. The step buttons and the browse
 * menu post a choice as position minus one under selectEffectSignal. The display only catches up
 * with a choice when the owner's answer arrives. The three action buttons carry hover help through
 * this widget's event filter.
 */
#include "visualsettings/EffectListWidget.h"

#include <QMainWindow>
#include <QMenu>
#include <QScreen>

#include "common/EnginePost.h"
#include "common/HoverHelp.h"
#include "common/ModalDialogs.h"
#include "common/PopupPlacement.h"
#include "model/VisualEffect.h"
#include "ui_EffectListWidget.h"
#include "visualsettings/EffectListWidgetListener.h"
#include "preview/StyledBackground.h"

namespace {

// Qt places a menu by its whole height and moves one longer than the room
// under its position to the top of the screen. This one is only as tall as
// its maximum height, so it stays where it is put, and scrolls.
class ScrollingMenu : public QMenu {
public:
    // Bounding the hint by maximumSize lets the setMaximumHeight call in browseClicked limit the
    // height Qt places the menu by.
    QSize sizeHint() const override { return QMenu::sizeHint().boundedTo(maximumSize()); }

protected:
    void showEvent(QShowEvent* event) override {
        // The base class shows the menu first, so the active entry below is set on a menu that
        // already has its final height.
        QMenu::showEvent(event);
        // An active entry makes the menu work out its scroll arrows for the height it got.
        if (!activeAction() && !actions().isEmpty()) setActiveAction(actions().first());
    }
};

}  // namespace

// The arrow buttons and the name buttons above and below the current name both step through the
// list.
EffectListWidget::EffectListWidget(QWidget* parent)
    : QWidget(parent), ui(new Ui::effectListUI), listener(std::make_shared<EffectListWidgetListener>(this)) {
    ui->setupUi(this);
    connect(ui->pfEffectUpButton, &QPushButton::clicked, this, &EffectListWidget::upClicked);
    connect(ui->pfUpperEffect, &QPushButton::clicked, this, &EffectListWidget::upClicked);
    connect(ui->pfEffectDownButton, &QPushButton::clicked, this, &EffectListWidget::downClicked);
    connect(ui->pfLowerEffect, &QPushButton::clicked, this, &EffectListWidget::downClicked);
    connect(ui->pfEffectBrowseButton, &QPushButton::clicked, this, &EffectListWidget::browseClicked);
    // Only these three buttons get hover help; the destructor removes the same filters.
    for (QWidget* button : {ui->pfEffectUpButton, ui->pfEffectBrowseButton, ui->pfEffectDownButton})
        button->installEventFilter(this);
    // One point size is used for the upper, current and lower names.
    QFont font = ui->pfUpperEffect->font();
    font.setPointSize(11);
    ui->pfUpperEffect->setFont(font);
    ui->pfSelectedEffectLabel->setFont(font);
    ui->pfLowerEffect->setFont(font);
}

// Takes off the filters the constructor installed, so the buttons no longer report events to this
// widget.
EffectListWidget::~EffectListWidget() {
    for (QWidget* button : {ui->pfEffectUpButton, ui->pfEffectBrowseButton, ui->pfEffectDownButton})
        button->removeEventFilter(this);
}

QPushButton* EffectListWidget::getUpButton() const { return ui->pfEffectUpButton; }
QPushButton* EffectListWidget::getDownButton() const { return ui->pfEffectDownButton; }

// Only the three action buttons change; the name buttons above and below the current name stay as
// they are.
void EffectListWidget::setButtonsEnabled(bool enabled) {
    ui->pfEffectBrowseButton->setEnabled(enabled);
    ui->pfEffectDownButton->setEnabled(enabled);
    ui->pfEffectUpButton->setEnabled(enabled);
}

void EffectListWidget::receiveEvent(std::shared_ptr<Event> event) {
    if (!event) return;
    // The list is replaced and its size cached; currentIndex is kept, so a position past a shorter
    // list shows an empty name until the next answer.
    if (event->getSignal() == EffectListLoaded) {
        auto names = std::dynamic_pointer_cast<GenericListEvent<std::string>>(event);
        if (!names) return;
        effectNames = names->getList();
        effectsCount = static_cast<int>(effectNames.size());
        refreshDisplay();
    } else if (event->getSignal() == listener->getCurrentEffectSignal() && event->getSignal() != NoSignal) {
        auto current = std::dynamic_pointer_cast<GenericPEvent<VisualEffect>>(event);
        if (!current) return;
        // A null or disabled effect, or a name not in the list, shows as no effect; with duplicate
        // names the first match wins.
        currentIndex = 0;
        const VisualEffect* effect = current->getData();
        if (effect && effect->isEnabled()) {
            for (int i = 0; i < effectsCount; ++i)
                if (effectNames[i] == effect->getName()) {
                    currentIndex = i + 1;
                    break;
                }
        }
        refreshDisplay();
    }
}

// Maps a position to a name: with 3 names, 1 to 3 give effectNames[0] to [2], 0 gives "No effect",
// and -1 or 4 give an empty string.
QString EffectListWidget::nameAt(int position) const {
    if (position == 0) return tr("No effect");
    if (position < 1 || position > effectsCount) return QString();
    // The names are the effects service's own; a catalogue may carry them.
    return QCoreApplication::translate("EffectListWidget", effectNames[position - 1].c_str());
}

void EffectListWidget::refreshDisplay() {
    // With 3 names and currentIndex 2, the labels read first, second and third names; at
    // currentIndex 3 the lower label is empty.
    ui->pfUpperEffect->setText(currentIndex == 0 ? QString() : nameAt(currentIndex - 1));
    ui->pfSelectedEffectLabel->setText(nameAt(currentIndex));
    ui->pfLowerEffect->setText(nameAt(currentIndex + 1));
}

void EffectListWidget::postSelection(int index) {
    // The index goes out under whatever select signal the owner set, or NoSignal if it set none.
    EnginePost::post(new GenericEvent<int>(selectEffectSignal, index));
}

// currentIndex moves at once but the labels do not; from position 1 this steps to 0 and posts -1,
// the no-effect choice.
void EffectListWidget::upClicked() {
    if (currentIndex == 0) return;
    --currentIndex;
    postSelection(currentIndex - 1);
}

// With 3 names, position 2 steps to 3 and posts index 2; at position 3 nothing happens.
void EffectListWidget::downClicked() {
    if (currentIndex >= effectsCount) return;
    ++currentIndex;
    postSelection(currentIndex - 1);
}

// Builds a one-off menu with a "No Effects" entry followed by one entry per name, runs it modally
// at the browse button, and posts what was picked.
void EffectListWidget::browseClicked() {
    ScrollingMenu menu;
    // The style makes the menu scrollable, which the bounded size hint needs once the menu is
    // shorter than its entries.
    menu.setStyleSheet("QMenu{menu-scrollable: 1;}QMenu::item{padding: 5px 25px 5px 25px;}"
                       "QMenu::item::selected{color: white;background: darkblue;}");
    QAction* none = menu.addAction(tr("No Effects"));
    for (int i = 0; i < effectsCount; ++i) {
        // The entry shows the name as the catalogue gives it and keeps the
        // effect's index, which the shown text may no longer match.
        QAction* entry = menu.addAction(nameAt(i + 1));
        entry->setData(i);
        // Only the current effect's entry is checkable, so it alone shows a check mark.
        if (i + 1 == currentIndex) {
            entry->setCheckable(true);
            entry->setChecked(true);
        }
    }
    // At the button, within the window's pages: a list longer than the room
    // beside the button scrolls instead of being pushed to the top of the
    // screen, over the toolbars.
    QPushButton* button = ui->pfEffectBrowseButton;
    // The button's area in screen coordinates, which the placement is worked out against.
    const QRect buttonArea(button->mapToGlobal(QPoint(0, 0)), button->size());
    // Without a screen the room is an invalid rectangle, and the menu falls back to its full
    // hinted size under the button.
    QRect room = button->screen() ? button->screen()->availableGeometry() : QRect();
    if (auto* main = qobject_cast<QMainWindow*>(window()); main && main->centralWidget())
        room &= QRect(main->centralWidget()->mapToGlobal(QPoint(0, 0)), main->centralWidget()->size());
    const QRect place = room.isValid() ? PopupPlacement::besideButton(menu.sizeHint(), buttonArea, room)
                                       : QRect(buttonArea.bottomLeft(), menu.sizeHint());
    // The placed height becomes the menu's maximum, which sizeHint then honours, so a long list
    // scrolls inside that height.
    menu.setMaximumHeight(place.height());
    // A dismissed menu returns null and posts nothing.
    QAction* chosen = ModalDialogs::execMenu(&menu, place.topLeft());
    if (!chosen) return;
    // Choosing none posts -1 and leaves currentIndex alone; the display follows the owner's
    // answer.
    if (chosen == none) {
        postSelection(-1);
        return;
    }
    bool listed = false;
    // The "No Effects" entry carries no data and was handled above; an index outside the current
    // list is dropped.
    const int index = chosen->data().toInt(&listed);
    if (!listed || index < 0 || index >= effectsCount) return;
    // currentIndex takes the chooser position, one past the effect's index, without refreshing the
    // labels.
    currentIndex = index + 1;
    postSelection(index);
}

// Any event on one of the three buttons goes to HoverHelp with that button's text; other objects
// get none.
bool EffectListWidget::eventFilter(QObject* watched, QEvent* event) {
    QString text;
    if (watched == ui->pfEffectUpButton)
        text = tr("Click to move up in the list of available effects.");
    else if (watched == ui->pfEffectBrowseButton)
        text = tr("Click to browse the list of available effects.");
    else if (watched == ui->pfEffectDownButton)
        text = tr("Click to move down in the list of available effects.");
    if (!text.isNull()) HoverHelp::follow(event, text);
    // The base result is returned, so the filter never consumes an event.
    return QWidget::eventFilter(watched, event);
}

// Painting is left to StyledBackground.
void EffectListWidget::paintEvent(QPaintEvent*) { StyledBackground::paint(this); }
