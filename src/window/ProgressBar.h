#pragma once

#include <QVariantAnimation>
#include <QWidget>

namespace morlune {

// A thin rounded bar that shows how far an install has come: a track and a fill in the accent
// colour, whose length is always the value's share of the bar's current width.
class ProgressBar : public QWidget {
    Q_OBJECT

  public:
    explicit ProgressBar(QWidget* parent = nullptr);

    qreal value() const { return value_; }
    // Keeps `value` within 0 to 1 (not a number counts as 1) and moves the fill there, over
    // 0.25 s when `animated`, else at once.
    void set(qreal value, bool animated = true);

    // As wide as its container makes it, 3 high.
    QSize sizeHint() const override;

  protected:
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;

  private:
    void recolor();

    qreal value_ = 0;
    // The share of the width the fill covers now; trails `value_` while the fill moves.
    qreal shown_ = 0;
    QVariantAnimation movement_;
    QColor trackColor_;
    QColor fillColor_;
};

}  // namespace morlune
