// The Art-Net device creation panel: the manufacturer and model lists follow
// the engine, Create makes the device the lists name (and nothing for lists
// left empty), and the title folds the section with its short animation,
// its arrow pointing down at the open section and right at the folded one.

#include <algorithm>
#include <cstdlib>

#include <QImage>
#include <QMouseEvent>
#include <QTest>

#include "common/ProgramStartup.h"

#include "Artefacts.h"
#include "MappingWorld.h"
#include "MainFormWorld.h"
#include "Patience.h"
#include "ui_MainWindow.h"
#include "mapping/CreateDevice.h"
#include "model/CreateArtNetDeviceEvent.h"

namespace {

class CreateDeviceTest : public MainFormOver<MappingWorld> {
protected:
    // Manufacturer index 0, Lumen, has the models Par 4 and Bar 12, and index 1, Stagix, has Wash;
    // ListsFollowTheEngineAndRefillingPostsNoSelection relies on this table.
    void SetUp() override {
        MainFormOver<MappingWorld>::SetUp();
        ASSERT_TRUE(showOn(form.pageMappingMode));
        application->getManufacturers() = {"Lumen", "Stagix"};
        application->getDevicesByManufacturer()[0] = {"Par 4", "Bar 12"};
        application->getDevicesByManufacturer()[1] = {"Wash"};
        mappingController();
        panel = std::make_shared<CreateDevice>(&form);
        listen(panel);
    }
    void TearDown() override {
        // The panel is released before the base TearDown, so it goes while the form it was given
        // still exists.
        panel.reset();
        MainFormOver<MappingWorld>::TearDown();
    }

    static QStringList items(QComboBox* combo) {
        QStringList list;
        for (int i = 0; i < combo->count(); ++i) list << combo->itemText(i);
        return list;
    }
    void postList(Signal signal, const std::vector<std::string>& names) {
        post(new GenericListEvent<std::string>(signal, names));
    }
    void release(QEvent::Type type = QEvent::MouseButtonRelease) {
        // A release reports no buttons held, while a press reports the left button. The event goes
        // straight to the title frame at (5, 5).
        QMouseEvent event(type, QPointF(5, 5), QPointF(5, 5), Qt::LeftButton,
                          type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(form.mpCreateDeviceTitleFrame, &event);
    }
    QString arrow() { return form.mpCreateDeviceArrow->styleSheet(); }
    QFrame* section() { return form.mpCreateDeviceFrame; }

    std::shared_ptr<CreateDevice> panel;
};

TEST_F(CreateDeviceTest, ListsFollowTheEngineAndRefillingPostsNoSelection) {
    // The models are posted and the recorder cleared before the manufacturers arrive, so any
    // ArtNetManufacturerSelected counted afterwards could only come from refilling the list.
    postList(ArtNetDeviceTypeList, {"Par 4", "Bar 12"});
    recorder->clear();
    postList(ArtNetManufacturerList, {"Lumen", "Stagix"});
    EXPECT_EQ(items(form.mpCreateDeviceManufacturerComboBox), QStringList({"Lumen", "Stagix"}));
    EXPECT_EQ(recorder->count(ArtNetManufacturerSelected), 0);
    EXPECT_EQ(items(form.mpCreateDeviceDeviceComboBox), QStringList({"Par 4", "Bar 12"}));

    form.mpCreateDeviceManufacturerComboBox->setCurrentIndex(1);
    auto selected = recorder->last<GenericEvent<int>>(ArtNetManufacturerSelected);
    ASSERT_TRUE(selected);
    EXPECT_EQ(selected->getData(), 1);
    // Choosing index 1 posts the selection, and the answer fills the models with Stagix's single
    // entry from the SetUp table.
    EXPECT_EQ(items(form.mpCreateDeviceDeviceComboBox), QStringList({"Wash"})) << "the engine's answer refills";
}

TEST_F(CreateDeviceTest, CreateMakesTheChosenDeviceAndEmptyListsMakeNothing) {
    const struct {
        const char* name;
        std::vector<std::string> manufacturers;
        int manufacturer;
        std::vector<std::string> models;
        int model;
        int protocol;
        const char* created;  // null: nothing is created
    } cases[] = {
        {"second model of the first maker", {"Lumen", "Stagix"}, 0, {"Par 4", "Bar 12"}, 1, 0, "Bar 12"},
        {"the second maker", {"Lumen", "Stagix"}, 1, {"Wash"}, 0, 0, "Wash"},
        {"empty lists", {}, -1, {}, -1, 0, nullptr},
        {"no model", {"Lumen", "Stagix"}, 0, {}, -1, 0, nullptr},
    };
    for (const auto& c : cases) {
        postList(ArtNetManufacturerList, c.manufacturers);
        form.mpCreateDeviceManufacturerComboBox->setCurrentIndex(c.manufacturer);
        postList(ArtNetDeviceTypeList, c.models);
        form.mpCreateDeviceDeviceComboBox->setCurrentIndex(c.model);
        form.mpCreateDeviceProtocolComboBox->setCurrentIndex(c.protocol);
        const size_t before = application->getArtNetDevices().size();
        recorder->clear();

        QTest::mouseClick(form.mpCreateDeviceCreateButton, Qt::LeftButton);

        auto asked = recorder->last<CreateArtNetDeviceEvent>(CreateArtNetDevice);
        ASSERT_TRUE(asked) << c.name;
        EXPECT_EQ(asked->getProtocol(), c.protocol) << c.name;
        EXPECT_EQ(asked->getManufacturer(), c.manufacturer) << c.name;
        EXPECT_EQ(asked->getDevice(), c.model) << c.name;
        if (c.created) {
            ASSERT_EQ(application->getArtNetDevices().size(), before + 1) << c.name;
            EXPECT_EQ(application->getArtNetDevices().back()->getDeviceName(), c.created) << c.name;
            EXPECT_EQ(recorder->count(ArtNetDeviceCreated), 1) << c.name;
        } else {
            EXPECT_EQ(application->getArtNetDevices().size(), before) << c.name;
            EXPECT_EQ(recorder->count(ArtNetDeviceCreated), 0) << c.name;
        }
    }
    // The protocol choice is reset so that later tests start from protocol 0.
    form.mpCreateDeviceProtocolComboBox->setCurrentIndex(0);
}

TEST_F(CreateDeviceTest, TheTitleFoldsTheSectionAndIgnoresClicksWhileItMoves) {
    const QString open = "border-image: url(':/Icons/Icons/Mapping/down-arrow.png');";
    const QString closed = "border-image: url(':/Icons/Icons/Mapping/right-arrow.png');";
    EXPECT_EQ(section()->height(), CreateDevice::kOpenHeight);
    EXPECT_EQ(arrow(), open);

    release(QEvent::MouseButtonPress);
    QTest::qWait(50);
    EXPECT_EQ(section()->height(), CreateDevice::kOpenHeight) << "a press alone folds nothing";

    release();
    // Waiting until the height drops below the open height catches the section in the middle of
    // its animation, and that height is recorded as closing.
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return section()->height() < CreateDevice::kOpenHeight; }, patience::scaled(1000)));
    const int closing = section()->height();
    release();  // while closing: nothing
    // Reaching the hidden state after the extra click shows that the click did not turn the
    // animation around.
    ASSERT_TRUE(QTest::qWaitFor([&] { return section()->isHidden(); }, patience::scaled(2000)));
    EXPECT_LT(closing, CreateDevice::kOpenHeight);
    EXPECT_EQ(section()->maximumHeight(), 0);
    EXPECT_EQ(arrow(), closed);

    release();
    // Unfolding shows the section at once, before its animation runs.
    EXPECT_FALSE(section()->isHidden());
    release();  // while opening: nothing
    EXPECT_TRUE(
        QTest::qWaitFor([&] { return section()->height() == CreateDevice::kOpenHeight; }, patience::scaled(2000)))
        << section()->height();
    EXPECT_TRUE(QTest::qWaitFor([&] { return arrow() == open; }, patience::scaled(1000))) << arrow().toStdString();
    QTest::qWait(50);
    EXPECT_FALSE(section()->isHidden()) << "the click during the opening started no closing";
    EXPECT_EQ(section()->minimumHeight(), CreateDevice::kOpenHeight);
}

// The part of the arrow's label that stands out from the title bar behind it
// (the label's corner, which the arrow does not reach), and how many pixels do.
struct Drawn {
    QRect bounds;
    int pixels = 0;
};

Drawn drawnIn(const QImage& rendering) {
    const QImage image = rendering.convertToFormat(QImage::Format_RGB32);
    // The top-left pixel is taken as the title bar's colour, since the arrow does not reach the
    // label's corner.
    const QColor background = image.pixelColor(0, 0);
    Drawn drawn;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QColor pixel = image.pixelColor(x, y);
            // A pixel counts as drawn when any of its channels differs from the background by 48
            // or more; the bounds grow to take in each such pixel.
            if (std::max({std::abs(pixel.red() - background.red()), std::abs(pixel.green() - background.green()),
                          std::abs(pixel.blue() - background.blue())}) < 48)
                continue;
            drawn.bounds |= QRect(x, y, 1, 1);
            ++drawn.pixels;
        }
    return drawn;
}

TEST_F(CreateDeviceTest, TheFoldArrowPointsDownWhenOpenAndRightWhenFolded) {
    // The program's sheets, on the mapping page only: the title bar's ground.
    form.pageMappingMode->setStyleSheet(joinStyleSheets(kMainStyleSheet, kPlatformStyleSheet));
    // The title and the section when it shows, grabbed as they are on the page.
    auto shot = [&](const char* name) {
        QCoreApplication::processEvents();
        QWidget* title = form.mpCreateDeviceTitleFrame;
        QRect panel = title->geometry();
        // While the section shows, the picture takes in the section as well; the PNG is saved as
        // an artefact for inspection and is not checked.
        if (section()->isVisible()) panel |= section()->geometry();
        title->parentWidget()->grab(panel).save(artefactFile(QString("create-device-") + name + ".png"));
    };
    auto arrowDrawn = [&] {
        QCoreApplication::processEvents();
        QWidget* label = form.mpCreateDeviceArrow;
        // The grab is taken from the window over the label's rectangle, mapped into window
        // coordinates, so the parents' backgrounds behind the arrow are included.
        return drawnIn(window->grab(QRect(label->mapTo(window.get(), QPoint(0, 0)), label->size())).toImage());
    };

    const Drawn open = arrowDrawn();
    shot("open");
    EXPECT_GE(open.pixels, 20) << "no arrow on the open section's title";
    // An arrow pointing down is wider than it is tall, and the folded one checked below is taller
    // than it is wide.
    EXPECT_GT(open.bounds.width(), open.bounds.height()) << "the open section's arrow points down";

    release();
    ASSERT_TRUE(QTest::qWaitFor([&] { return section()->isHidden(); }, patience::scaled(5000)));
    const Drawn folded = arrowDrawn();
    shot("closed");
    EXPECT_GE(folded.pixels, 20) << "no arrow on the folded section's title";
    EXPECT_GT(folded.bounds.height(), folded.bounds.width()) << "the folded section's arrow points right";
}

}  // namespace
