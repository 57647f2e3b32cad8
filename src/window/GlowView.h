#pragma once

#include <QWidget>

namespace morlune {

// A soft radial glow in the accent colour, drawn behind other content. Purely decorative: every
// mouse event passes through it to what lies beneath. Its size is whatever its container gives.
class GlowView : public QWidget {
    Q_OBJECT

  public:
    explicit GlowView(QWidget* parent = nullptr);

  protected:
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;

  private:
    void recolor();

    QColor centre_;
    QColor rim_;
};

}  // namespace morlune
