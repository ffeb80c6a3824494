/*
 * Sorts names with a collator in numeric, case-insensitive mode, using US English in place of the
 * C locale, and can make that choice Qt's default locale so Qt's own views sort the same way.
 */
#include "common/NameOrder.h"

#include <algorithm>

#include <QCollator>

QLocale NameOrder::collationLocale(const QLocale& locale) {
    if (locale.language() != QLocale::C) return locale;
    return QLocale(QLocale::English, QLocale::UnitedStates);
}

void NameOrder::sort(QStringList& names) {
    QCollator byName(collationLocale());
    byName.setNumericMode(true);
    byName.setCaseSensitivity(Qt::CaseInsensitive);
    std::stable_sort(names.begin(), names.end(), byName);
}

void NameOrder::useForQtViews() {
    const QLocale current;
    const QLocale ordering = collationLocale(current);
    // A real locale is already in use, so the default is left untouched.
    if (ordering == current) return;
    QLocale replacement = ordering;
    // English would group thousands where the C locale does not.
    replacement.setNumberOptions(current.numberOptions());
    QLocale::setDefault(replacement);
}
