#pragma once

#include <QAccessibleWidget>

namespace morlune {

class ProgressBar;

// What a screen reader learns of a ProgressBar: a progress bar whose value runs from 0 to 1,
// read out as a percentage.
class AccessibleProgressBar : public QAccessibleWidget, public QAccessibleValueInterface {
  public:
    explicit AccessibleProgressBar(ProgressBar* bar);

    // The factory for QAccessible::installFactory.
    static QAccessibleInterface* create(const QString& className, QObject* object);

    void* interface_cast(QAccessible::InterfaceType type) override;
    QString text(QAccessible::Text kind) const override;

    QVariant currentValue() const override;
    void setCurrentValue(const QVariant&) override {}  // the user cannot move it
    QVariant maximumValue() const override { return 1.0; }
    QVariant minimumValue() const override { return 0.0; }
    QVariant minimumStepSize() const override { return 0.0; }

  private:
    const ProgressBar& bar() const;
};

}  // namespace morlune
