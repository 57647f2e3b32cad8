#pragma once

#include <QIcon>
#include <QWidget>

namespace morlune {

// An image view that shows an icon scaled proportionally to fit, centred, drawn afresh at the
// screen's pixel density. A null icon shows nothing.
class IconView : public QWidget {
    Q_OBJECT

  public:
    explicit IconView(const QIcon& icon, QWidget* parent = nullptr);

    const QIcon& icon() const { return icon_; }

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    QIcon icon_;
};

}  // namespace morlune
