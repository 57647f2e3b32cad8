#pragma once

#include <QToolButton>
#include <QWidget>

#include "Overview.h"

namespace morlune::tray_app {

// One session in the window, as a rounded card: a dot in its standing's colour, the project's
// name with the state and age at the right, under it the agent and the conversation, then the
// full folder. Clicked, or with the focus
// and Return, Enter or Space pressed, it is activated. A session that has ended has a dismiss
// button at its bottom right, which Delete and Backspace press too. A screen reader reads its
// name, agent, conversation, state and age.
class SessionRow : public QWidget {
    Q_OBJECT

  public:
    explicit SessionRow(QWidget* parent = nullptr);

    // Shows `line`: the row is reused as the list changes.
    void showLine(const SessionLine& line);
    const SessionLine& line() const { return line_; }
    QSize sizeHint() const override;
    // Where the row's first line (its name, state and age) ends, from its top.
    static constexpr int firstLineEnd = 26;

  signals:
    void activated();
    void focused();
    void dismissed();

  protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

  private:
    SessionLine line_;
    QToolButton dismiss_;
    QString state_;
    QString who_;
    bool hovered_ = false;
};

}  // namespace morlune::tray_app
