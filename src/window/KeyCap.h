#pragma once

#include <QWidget>

namespace morlune {

// A small rounded key cap that shows one key of a keyboard shortcut.
class KeyCap : public QWidget {
    Q_OBJECT

  public:
    explicit KeyCap(const QString& key, QWidget* parent = nullptr);

    QString key() const { return key_; }

    // 17 high; the key's text with 4 on each side, but never narrower than 18.
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

  protected:
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;

  private:
    void recolor();

    QString key_;
    QColor background_;
    QColor border_;
    QColor textColor_;
};

}  // namespace morlune
