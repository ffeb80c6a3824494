#pragma once

#include <memory>

#include <QWidget>

namespace Ui {
class VideoControls;
}

class QButtonGroup;
class QPushButton;

// The five transport buttons of a preview, of which one at a time is
// checked: the play state the preview's controller was last asked for or
// reported. The player binds the buttons to the engine.
class VideoControls : public QWidget {
    Q_OBJECT
public:
    explicit VideoControls(QWidget* parent = nullptr);
    ~VideoControls() override;

    QPushButton* getLoopButton() const;
    QPushButton* getPlayButton() const;
    QPushButton* getPlayUntillLastFrameButton() const;
    QPushButton* getPauseButton() const;
    QPushButton* getStopButton() const;

    bool eventFilter(QObject* watched, QEvent* event) override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString helpText(QObject* button) const;

    std::unique_ptr<Ui::VideoControls> ui;
    // Made without a parent: the buttons belong to the form.
    std::unique_ptr<QButtonGroup> group;
};
