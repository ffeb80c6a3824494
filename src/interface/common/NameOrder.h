#pragma once

#include <QLocale>
#include <QStringList>

// The order in which lists show names (the projects, the Files tab's tree):
// numbers by their value, capitals and small letters alike, whatever locale
// the program was started in.
class NameOrder {
public:
    // The locale whose collation orders names: the given one, or English for
    // the C locale (no LANG set), whose collation compares code points and
    // would list "10" before "9".
    static QLocale collationLocale(const QLocale& locale = QLocale());
    // In that order; names that compare equal keep theirs.
    static void sort(QStringList& names);
    // Makes that locale the default, for the orders Qt's own views make (the
    // file tree sorts with the default locale's collation). Numbers are still
    // written as before. Called once at start, before any window exists.
    static void useForQtViews();
};
