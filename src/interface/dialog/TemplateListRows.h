#pragma once

#include <map>
#include <string>

class QListWidget;
class QWidget;
class QListWidgetItem;

// The template list shared by the load and save dialogs: the names of the
// library, in byte order, one row each.
namespace TemplateListRows {

typedef std::map<std::string, std::string> Templates;

// Replaces the rows by the names of the templates, with the list's signals
// blocked. The row of the name kept, when it is still there, is chosen again:
// the load and save dialogs both hear every answer, each to the other's
// request, and neither may lose its choice to the other's refresh.
void refill(QListWidget* list, const Templates& templates, const std::string& kept);
// The row of exactly that name (case-sensitive) when there is one such row,
// else the first row; null for an empty list.
QListWidgetItem* rowFor(QListWidget* list, const std::string& name);
// A row's name as the events carry it (UTF-8).
std::string nameOf(const QListWidgetItem* row);
// The description of a name; a name without one gets an empty one, kept.
std::string descriptionOf(Templates& templates, const std::string& name);
// Makes the row the only selected and the current one.
void choose(QListWidget* list, QListWidgetItem* row);

// The name field of the save and edit dialogs: narrowed and moved right by
// the same few pixels, as their forms want it.
void shiftNameField(QWidget* field);

}  // namespace TemplateListRows
