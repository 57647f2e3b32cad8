#pragma once

#include <QAbstractButton>

namespace morlune {

// A borderless text button drawn as an underlined link in the quiet text colour. It takes the
// keyboard focus by Tab and then shows a ring around its text.
class LinkButton : public QAbstractButton {
    Q_OBJECT

  public:
    explicit LinkButton(const QString& title, QWidget* parent = nullptr);

    // The title's width with a little room for the focus ring, and 18 high.
    QSize sizeHint() const override;

  protected:
    void paintEvent(QPaintEvent* event) override;
};

}  // namespace morlune
