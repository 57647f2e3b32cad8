#pragma once

#include <QFont>
#include <QVariantAnimation>
#include <QWidget>

#include "theme/Palette.h"

namespace morlune {

// The tile that stands for one install step: a rounded badge with the step's symbol, the step's
// name under it and one line of status text. The badge shows the symbol while the step waits, a
// turning ring while it works, and a tick, dash or cross once it is done, skipped or failed.
class CapabilityCard : public QWidget {
    Q_OBJECT

  public:
    enum class State { idle, running, ok, skipped, failed };

    // `symbol` is a system symbol name; one without a drawing leaves the badge empty.
    CapabilityCard(const QString& symbol, const ThemeColor& tint, const QString& name,
                   const QString& status, QWidget* parent = nullptr);

    State state() const { return state_; }
    // Sets the whole look for `state`; the ring turns only while the state is `running`.
    void apply(State state);

    QString name() const { return name_; }
    QString status() const { return status_; }
    // Replaces the status text, which is cut with an ellipsis rather than widen the card.
    void setStatus(const QString& status);

    // The width of the badge or the name, whichever is wider; never that of the status.
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

  protected:
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;

  private:
    void recolor();
    void updateAccessibleName();
    QRectF badgeBounds() const;
    void paintBadge(QPainter& painter) const;
    void paintLine(QPainter& painter, qreal top, const QFont& font, const QColor& color,
                   const QString& text) const;

    QString symbolName_;
    ThemeColor tint_;
    QString name_;
    QString status_;
    State state_ = State::idle;
    QFont nameFont_;
    QFont statusFont_;
    QVariantAnimation* spin_;  // a child, so that it dies with the card
    qreal spinDegrees_ = 0;

    QColor cardBackground_;
    QColor cardBorder_;
    QColor badgeBackground_;
    QColor badgeBorder_;
    QColor markStroke_;
    QColor symbolTint_;
    QColor nameColor_;
    QColor statusColor_;
};

}  // namespace morlune
