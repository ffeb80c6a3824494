#pragma once

#include <memory>

#include <QColor>
#include <QWidget>

namespace Ui {
class VisualColorsItem;
}

// One colour of a pattern cue: a numbered label and a small button showing
// the colour. Clicking the button lets the user pick another; a chosen colour
// is announced with colorChanged().
class VisualColorsItem : public QWidget {
    Q_OBJECT
public:
    VisualColorsItem(QWidget* parent, unsigned long index);
    ~VisualColorsItem() override;

    // A packed colour 0xAARRGGBB, shown without a signal.
    void setColor(unsigned int packedColor);
    unsigned int getColor() const;

    bool eventFilter(QObject* watched, QEvent* event) override;

Q_SIGNALS:
    void colorChanged();

public Q_SLOTS:
    void buttonClicked();

private:
    void showColor(const QColor& color);

    std::unique_ptr<Ui::VisualColorsItem> ui;
    unsigned long index;
    QColor color;
    // The colour dialog's parent, kept apart from the list the item lives in.
    std::unique_ptr<QWidget> dialogParent;
};
