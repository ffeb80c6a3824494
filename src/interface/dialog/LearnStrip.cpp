#include "dialog/LearnStrip.h"

#include <QFontMetrics>
#include <QFrame>
#include <QLabel>

namespace {
const int kLabelHeight = 20;
}  // namespace

QFrame* makeLearnStrip(QWidget* dialog, const QString& text, const QRect& geometry, int labelTop, bool bold) {
    auto* frame = new QFrame(dialog);
    // The strip keeps its light ground in the dark dialogs: its own sheet,
    // which reaches the label too, outranks the dialogs' light label text.
    frame->setStyleSheet("background-color:lightgray; color:black;");
    frame->setGeometry(geometry);
    auto* label = new QLabel(frame);
    if (bold) {
        QFont font = label->font();
        font.setBold(true);
        label->setFont(font);
    }
    label->setText(text);
    int textWidth = QFontMetrics(label->font()).boundingRect(text).width();
    label->setGeometry((geometry.width() - textWidth) / 2, labelTop, geometry.width(), kLabelHeight);
    frame->hide();
    return frame;
}
