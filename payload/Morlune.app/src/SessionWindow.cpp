#include "SessionWindow.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

#include "RadarIcon.h"
#include "Texts.h"

namespace morlune::radar {

SessionWindow::SessionWindow(Language language, QWidget* parent)
    : QWidget(parent),
      openFolder_(QString::fromStdString(texts::openSessionsFolder(language))),
      quit_(QString::fromStdString(texts::quit(language))) {
    setWindowTitle("Morlune");
    summary_.setTextFormat(Qt::PlainText);
    list_.setSelectionMode(QAbstractItemView::NoSelection);
    list_.setFocusPolicy(Qt::NoFocus);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(&openFolder_);
    buttons->addStretch();
    buttons->addWidget(&quit_);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(&summary_);
    layout->addWidget(&list_);
    layout->addLayout(buttons);
    connect(&openFolder_, &QPushButton::clicked, this, &SessionWindow::openFolderRequested);
    connect(&quit_, &QPushButton::clicked, this, &SessionWindow::quitRequested);
}

void SessionWindow::show(const Overview& overview) {
    setWindowIcon(radarIcon(overview.look));
    summary_.setText(QString::fromStdString(overview.summary));
    list_.clear();
    for (const auto& line : overview.lines)
        list_.addItem(
            new QListWidgetItem(standingDot(line.standing), QString::fromStdString(line.text)));
    if (!overview.note.empty()) list_.addItem(QString::fromStdString(overview.note));
    QWidget::show();
}

QSize SessionWindow::sizeHint() const {
    const QFontMetrics metrics = fontMetrics();
    return {metrics.averageCharWidth() * 56, metrics.height() * 18};
}

}  // namespace morlune::radar
