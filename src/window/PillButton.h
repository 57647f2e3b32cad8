#pragma once

#include <QAbstractButton>

#include "theme/Palette.h"

namespace morlune {

// The window's primary button: a filled, fully rounded pill with a white title that lightens
// while the pointer is over it. Disabled, it fades and never lightens.
class PillButton : public QAbstractButton {
    Q_OBJECT

  public:
    explicit PillButton(const QString& title, QWidget* parent = nullptr);

    QString title() const { return text(); }
    void setTitle(const QString& title);
    // The background colour while enabled and not hovered.
    void setFill(const ThemeColor& fill);

    // The title's width plus 52, and always 40 high.
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

  protected:
    void paintEvent(QPaintEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void changeEvent(QEvent* event) override;

  private:
    void setHovering(bool hovering);
    void restyle();

    ThemeColor fill_ = Palette::working();
    bool hovering_ = false;
    QColor background_;
    QColor titleColor_;
};

}  // namespace morlune
