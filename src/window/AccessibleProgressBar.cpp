/*
 * Presents a ProgressBar to assistive tools, as a percentage text and as a number. Qt calls the
 * factory for an object and then asks the result for its value interface.
 */
#include "window/AccessibleProgressBar.h"

#include <cmath>

#include "window/ProgressBar.h"

namespace morlune {

AccessibleProgressBar::AccessibleProgressBar(ProgressBar* bar)
    : QAccessibleWidget(bar, QAccessible::ProgressBar) {}

QAccessibleInterface* AccessibleProgressBar::create(const QString&, QObject* object) {
    // Null for any other object leaves it to Qt's other factories.
    if (auto* bar = qobject_cast<ProgressBar*>(object)) return new AccessibleProgressBar(bar);
    return nullptr;
}

void* AccessibleProgressBar::interface_cast(QAccessible::InterfaceType type) {
    // Without this the numeric value could not be reached through the base class.
    if (type == QAccessible::ValueInterface) return static_cast<QAccessibleValueInterface*>(this);
    return QAccessibleWidget::interface_cast(type);
}

QString AccessibleProgressBar::text(QAccessible::Text kind) const {
    if (kind == QAccessible::Value) {
        // Rounds, since 0.29 * 100 falls just below 29 in floating point and would be cut to 28.
        return QStringLiteral("%1 %").arg(std::lround(bar().value() * 100));
    }
    return QAccessibleWidget::text(kind);
}

QVariant AccessibleProgressBar::currentValue() const {
    return bar().value();
}

const ProgressBar& AccessibleProgressBar::bar() const {
    return *static_cast<const ProgressBar*>(widget());
}

}  // namespace morlune
