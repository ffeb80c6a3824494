#pragma once

#include <QTabWidget>

// A tab widget that lets its owner reach the tab bar.
class QTabWidgetWithBar : public QTabWidget {
public:
    explicit QTabWidgetWithBar(QWidget* parent = nullptr) : QTabWidget(parent) {}

    QTabBar* tabBar() const { return QTabWidget::tabBar(); }
};
