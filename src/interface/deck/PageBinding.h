#pragma once

#include <QString>
#include <QStringList>
#include <QWidget>

#include "core/Trace.h"

// Finds the widgets of a page of the main form by their object names, and
// says in one log line which ones the page lacks.
class PageBinding {
public:
    explicit PageBinding(QWidget* page) : page(page) {}

    template <class Widget>
    void find(Widget*& widget, const QString& name) {
        widget = page ? page->findChild<Widget*>(name) : nullptr;
        if (!widget) missing << name;
    }

    // True when every widget was found; otherwise the part is left unbound.
    bool complete(const char* part) const {
        if (missing.isEmpty()) return true;
        T_StaticSingleton<Trace>::Instance().UserError("The %s lacks %s; it stays unbound", part,
                                                       missing.join(", ").toUtf8().constData());
        return false;
    }

private:
    QWidget* page;
    QStringList missing;
};
