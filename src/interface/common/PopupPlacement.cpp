/*
 * Places a pop-up list from its size, its button and the screen area, all using QRect's inclusive
 * right and bottom edges.
 */
#include "common/PopupPlacement.h"

#include <algorithm>

QRect PopupPlacement::besideButton(const QSize& list, const QRect& button, const QRect& screen) {
    const int below = screen.bottom() - button.bottom();
    const int above = button.top() - screen.top();
    // Capping width at the screen's keeps the clamp's upper bound at or above screen.left(), as
    // std::clamp requires.
    const int width = std::min(list.width(), screen.width());
    const int x = std::clamp(button.left(), screen.left(), screen.right() + 1 - width);
    if (list.height() <= below) return QRect(x, button.bottom() + 1, width, list.height());
    // Example: screen rows 0 to 999 and a button spanning rows 880 to 899 leave 100 rows below and
    // 880 above, so a list 300 high opens above it at row 580.
    if (list.height() <= above) return QRect(x, button.top() - list.height(), width, list.height());
    if (below >= above) return QRect(x, button.bottom() + 1, width, std::max(below, 0));
    return QRect(x, screen.top(), width, std::max(above, 0));
}
