/*
 * Lays out the summary, the session list, a message line and two buttons in one window. Each
 * overview given to `show` rebuilds the list from scratch, and a session's row carries its folder
 * path as item data. Activating a row reads that path back and emits it; button clicks are passed
 * on as signals for the owner to act on.
 */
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
    message_.setTextFormat(Qt::PlainText);
    message_.setWordWrap(true);
    // Hidden explicitly, so that showing the window leaves it out until `tell` shows it.
    message_.hide();
    connect(&list_, &QListWidget::itemActivated, this, [this](QListWidgetItem* item) {
        // The note row that `show` may add has no path set, so activating it emits nothing.
        const QVariant path = item->data(Qt::UserRole);
        if (path.isValid()) emit sessionChosen(path.toString().toStdString());
    });
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(&openFolder_);
    buttons->addStretch();
    buttons->addWidget(&quit_);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(&summary_);
    layout->addWidget(&list_);
    layout->addWidget(&message_);
    layout->addLayout(buttons);
    connect(&openFolder_, &QPushButton::clicked, this, &SessionWindow::openFolderRequested);
    connect(&quit_, &QPushButton::clicked, this, &SessionWindow::quitRequested);
}

void SessionWindow::show(const Overview& overview) {
    setWindowIcon(radarIcon(overview.look));
    summary_.setText(QString::fromStdString(overview.summary));
    list_.clear();
    for (const auto& line : overview.lines) {
        auto* item =
            new QListWidgetItem(standingDot(line.standing), QString::fromStdString(line.text));
        item->setData(Qt::UserRole, QString::fromStdString(line.path));
        list_.addItem(item);
    }
    if (!overview.note.empty()) list_.addItem(QString::fromStdString(overview.note));
    // Qualified, because the `show` declared in this class hides the base class's one.
    QWidget::show();
}

void SessionWindow::tell(const std::string& message) {
    message_.setText(QString::fromStdString(message));
    message_.show();
}

QSize SessionWindow::sizeHint() const {
    const QFontMetrics metrics = fontMetrics();
    return {metrics.averageCharWidth() * 56, metrics.height() * 18};
}

}  // namespace morlune::radar
