/*
 * Helpers the template dialogs call on their list widget. They keep no state of their own and act
 * only on the list and the name-to-description map they are given.
 */
#include "dialog/TemplateListRows.h"

#include <QListWidget>

namespace TemplateListRows {

void refill(QListWidget* list, const Templates& templates, const std::string& kept) {
    const bool blocked = list->blockSignals(true);
    list->clear();
    for (const auto& entry : templates) list->addItem(QString::fromStdString(entry.first));
    list->blockSignals(blocked);
    // The map is checked first, so a kept name the new library lacks chooses nothing. findItems
    // must then find exactly one row.
    if (kept.empty() || templates.count(kept) == 0) return;
    QList<QListWidgetItem*> found = list->findItems(QString::fromStdString(kept), Qt::MatchExactly | Qt::MatchCaseSensitive);
    if (found.size() == 1) choose(list, found.first());
}

QListWidgetItem* rowFor(QListWidget* list, const std::string& name) {
    QList<QListWidgetItem*> found =
        list->findItems(QString::fromStdString(name), Qt::MatchExactly | Qt::MatchCaseSensitive);
    if (found.size() == 1) return found.first();
    return list->count() > 0 ? list->item(0) : nullptr;
}

std::string nameOf(const QListWidgetItem* row) { return row ? row->text().toStdString() : std::string(); }

// operator[] inserts an empty description for an unknown name, which is why the map is taken by
// non-const reference.
std::string descriptionOf(Templates& templates, const std::string& name) { return templates[name]; }

void shiftNameField(QWidget* field) {
    const int shift = 9;
    field->setMaximumWidth(field->width() - shift);
    field->move(field->x() + shift, field->y());
}

void choose(QListWidget* list, QListWidgetItem* row) {
    list->clearSelection();
    row->setSelected(true);
    list->setCurrentItem(row);
}

}  // namespace TemplateListRows
