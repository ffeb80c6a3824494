// The effect selector on its own: the three lines it shows for each current
// effect, the steps and menu choices it posts under its owner's signal, and
// its help texts.

#include <gtest/gtest.h>

#include <QApplication>
#include <QEnterEvent>
#include <QLabel>
#include <QPushButton>
#include <QTranslator>

#include "AnsweringUser.h"
#include "ProgrammingWorld.h"
#include "model/VisualEffect.h"
#include "visualsettings/EffectListWidget.h"
#include "visualsettings/EffectListWidgetListener.h"

namespace {

// The selector posts its choices under PerformanceEffectSelected and follows
// PerformanceEffectChanged. Each test loads twenty names, "Effect 1" to "Effect 20", so "Effect k"
// sits at index k and "No effect" at index 0.
class EffectSelectorTest : public ProgrammingWorld {
protected:
    void SetUp() override {
        ProgrammingWorld::SetUp();
        selector = std::make_unique<EffectListWidget>();
        selector->setSelectEffectSignal(PerformanceEffectSelected);
        selector->getEventListener()->setCurrentEffectSignal(PerformanceEffectChanged);
        listen(selector->getEventListener());
        for (int i = 1; i <= 20; ++i) names.push_back("Effect " + std::to_string(i));
    }

    void loadNames() { post(new GenericListEvent<std::string>(EffectListLoaded, names)); }

    // The event carries a pointer to the caller's effect, which the tests keep on their own stack
    // for as long as the selector reads it.
    void current(VisualEffect* effect) { post(new GenericPEvent<VisualEffect>(PerformanceEffectChanged, effect)); }

    // The three texts come from the upper name button, the middle label and the lower name button,
    // in that order.
    std::vector<std::string> shown() {
        auto* upper = selector->findChild<QPushButton*>("pfUpperEffect");
        auto* middle = selector->findChild<QLabel*>("pfSelectedEffectLabel");
        auto* lower = selector->findChild<QPushButton*>("pfLowerEffect");
        return {upper->text().toStdString(), middle->text().toStdString(), lower->text().toStdString()};
    }

    // Each recorded PerformanceEffectSelected event's integer is collected in posting order.
    std::vector<int> choices() {
        std::vector<int> list;
        for (const auto& event : recorder->of(PerformanceEffectSelected))
            list.push_back(std::dynamic_pointer_cast<GenericEvent<int>>(event)->getData());
        return list;
    }

    std::unique_ptr<EffectListWidget> selector;
    std::vector<std::string> names;
};

// "Effect 7" shows 6, 7 and 8 around it. The first and last names show "No effect" and an empty
// line at the ends.
TEST_F(EffectSelectorTest, ShowsThePreviousCurrentAndNextNames) {
    post(new GenericListEvent<std::string>(EffectListLoaded, {}));
    EXPECT_EQ((std::vector<std::string>{"", "No effect", ""}), shown()) << "an empty list";
    loadNames();
    EXPECT_EQ((std::vector<std::string>{"", "No effect", "Effect 1"}), shown());
    VisualEffect first("Effect 1", 2), middle("Effect 7", 2), last("Effect 20", 2);
    current(&first);
    EXPECT_EQ((std::vector<std::string>{"No effect", "Effect 1", "Effect 2"}), shown());
    current(&middle);
    EXPECT_EQ((std::vector<std::string>{"Effect 6", "Effect 7", "Effect 8"}), shown());
    current(&last);
    EXPECT_EQ((std::vector<std::string>{"Effect 19", "Effect 20", ""}), shown());

    VisualEffect disabled("Effect 3", 1), unknown("Sepia", 1);
    disabled.setEnabled(false);
    // A disabled effect, a name that isn't in the list, and a null pointer all show as no effect.
    // Before each, the last name is set so that the change to no effect can be seen.
    for (VisualEffect* effect : {&disabled, &unknown, static_cast<VisualEffect*>(nullptr)}) {
        current(&last);
        current(effect);
        EXPECT_EQ((std::vector<std::string>{"", "No effect", "Effect 1"}), shown())
            << (effect ? effect->getName() : "none");
    }
    // CueEffectChanged isn't the signal this selector was given, so its index must stay 0.
    post(new GenericPEvent<VisualEffect>(CueEffectChanged, &last));
    EXPECT_EQ(0, selector->getCurrentIndex()) << "the other selector's signal";
}

// The posted number is the name's position in the loaded list, counted from 0, and -1 means no
// effect. Stepping down from no effect posts 0 for "Effect 1", and stepping up again posts -1.
// From "Effect 20" a down click posts nothing, while clicking the upper name posts 18 for "Effect
// 19".
TEST_F(EffectSelectorTest, StepsPostTheIndexOfTheNameSteppedOnto) {
    loadNames();
    QPushButton* up = selector->getUpButton();
    QPushButton* down = selector->getDownButton();
    up->click();
    EXPECT_TRUE(choices().empty()) << "nothing above no effect";
    down->click();
    EXPECT_EQ((std::vector<int>{0}), choices());
    EXPECT_EQ("No effect", shown()[1]) << "the display waits for the owner's answer";
    up->click();
    EXPECT_EQ((std::vector<int>{0, -1}), choices()) << "stepping onto no effect";

    VisualEffect last("Effect 20", 1);
    current(&last);
    // The earlier choices are cleared so that only those made from the last name are counted.
    recorder->clear();
    down->click();
    EXPECT_TRUE(choices().empty()) << "nothing below the last name";
    selector->findChild<QPushButton*>("pfUpperEffect")->click();
    EXPECT_EQ((std::vector<int>{18}), choices()) << "the upper name steps up too";
}

// Unlike a step, a menu choice moves the current index at once: "Effect 3" posts 2 and shows index
// 3. A menu answered with an empty entry counts as dismissed.
TEST_F(EffectSelectorTest, TheMenuChoosesANameOrNoEffect) {
    loadNames();
    auto* browse = selector->findChild<QPushButton*>("pfEffectBrowseButton");
    AnsweringUser user;
    user.chooseMenuEntry("No Effects");
    browse->click();
    user.chooseMenuEntry("Effect 3");
    browse->click();
    EXPECT_EQ((std::vector<int>{-1, 2}), choices());
    EXPECT_EQ(3, selector->getCurrentIndex());
    user.chooseMenuEntry("");
    browse->click();
    EXPECT_EQ(2u, choices().size()) << "a dismissed menu posts nothing";
}

// A catalogue that gives one effect another name, as the shipped one does
// for "RGBControl" ("RGB Control").
class RenamingCatalogue : public QTranslator {
public:
    // Only "Effect 3" in the EffectListWidget context gets a new name. Any other text gets a null
    // QString, which Qt treats as no translation.
    QString translate(const char* context, const char* source, const char*, int) const override {
        return QByteArray(context) == "EffectListWidget" && QByteArray(source) == "Effect 3" ? "Third effect" : QString();
    }
    bool isEmpty() const override { return false; }
};

// The label and the menu show the translated name, yet choosing it must post 2, the position of
// the untranslated "Effect 3". The catalogue is a local object, so it is removed before the test
// ends.
TEST_F(EffectSelectorTest, ANameTheCatalogueChangesIsChosenAsShown) {
    RenamingCatalogue catalogue;
    QCoreApplication::installTranslator(&catalogue);
    loadNames();
    VisualEffect third("Effect 3", 1);
    current(&third);
    EXPECT_EQ((std::vector<std::string>{"Effect 2", "Third effect", "Effect 4"}), shown());
    AnsweringUser user;
    user.chooseMenuEntry("Third effect");
    selector->findChild<QPushButton*>("pfEffectBrowseButton")->click();
    QCoreApplication::removeTranslator(&catalogue);
    ASSERT_EQ(1u, user.menus.size());
    EXPECT_TRUE(user.menus[0].contains("Third effect")) << user.menus[0].join(", ").toStdString();
    EXPECT_EQ((std::vector<int>{2}), choices());
}

// Entering the down button posts its help text, and leaving it posts an empty one. Turning the
// buttons off disables the arrows but not the name buttons.
TEST_F(EffectSelectorTest, ArrowButtonsExplainThemselves) {
    QHoverEvent enter(QEvent::HoverEnter, QPointF(1, 1), QPointF(1, 1), QPointF(-1, -1));
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(selector->getDownButton(), &enter);
    auto help = recorder->last<GenericEvent<std::string>>(ShowHelpText);
    ASSERT_TRUE(help);
    EXPECT_EQ("Click to move down in the list of available effects.", help->getData());
    QApplication::sendEvent(selector->getDownButton(), &leave);
    EXPECT_EQ("", recorder->last<GenericEvent<std::string>>(ShowHelpText)->getData());
    selector->setButtonsEnabled(false);
    EXPECT_FALSE(selector->getUpButton()->isEnabled());
    EXPECT_TRUE(selector->findChild<QPushButton*>("pfUpperEffect")->isEnabled()) << "the names stay as they are";
}

}  // namespace
