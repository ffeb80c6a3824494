#pragma once

#include <initializer_list>

#include <QAbstractButton>
#include <QButtonGroup>
#include <QWidget>

// Shows or hides the widgets together; an absent one is skipped.
inline void setShown(std::initializer_list<QWidget*> widgets, bool shown) {
    for (QWidget* widget : widgets)
        if (widget) widget->setVisible(shown);
}

// Unchecks every button of the group: an exclusive group on its own keeps its
// checked button, which would stay lit on an emptied panel.
inline void uncheckAll(QButtonGroup* group) {
    const bool exclusive = group->exclusive();
    group->setExclusive(false);
    for (QAbstractButton* button : group->buttons()) button->setChecked(false);
    group->setExclusive(exclusive);
}
