#include "SessionWindow.h"

#include <QEvent>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QPainter>
#include <QScrollBar>
#include <QShortcut>

#include "HostTexts.h"
#include "RadarIcon.h"
#include "RadarPalette.h"
#include "Texts.h"
#include "theme/Fonts.h"
#include "theme/Palette.h"

namespace morlune::tray_app {

namespace {

constexpr int windowWidth = 420;
constexpr int margin = 16;
constexpr int rowSpacing = 8;
// Rows shown before the list scrolls.
constexpr int visibleRows = 7;

QString css(const QColor& color) {
    return QString("rgba(%1,%2,%3,%4)")
        .arg(color.red())
        .arg(color.green())
        .arg(color.blue())
        .arg(color.alphaF());
}

// The counts as the summary line shows them: a line breaks only between two counts, never
// inside one, between a number and what it counts or between two Chinese characters.
QString unbreakableCounts(const std::string& counts) {
    constexpr QChar wordJoiner(0x2060);
    QStringList parts = QString::fromStdString(counts).split(" · ");
    for (QString& part : parts) {
        QString joined;
        for (const QChar character : part) {
            if (!joined.isEmpty()) joined += wordJoiner;
            joined += character == ' ' ? QChar(QChar::Nbsp) : character;
        }
        part = joined;
    }
    return parts.join(" · ");
}

}  // namespace

SessionWindow::SessionWindow(Language language, QWidget* parent)
    : QWidget(parent),
      language_(language),
      startAtLogin_(QString::fromStdString(texts::startAtLogin(language))),
      notifyWhenNeeded_(QString::fromStdString(texts::notifyWhenNeeded(language))),
      openFolder_(QString::fromStdString(texts::openSessionsFolder(language))),
      addHost_(QString::fromStdString(texts::addMachine(language))),
      clearEnded_(QString::fromStdString(texts::clearFinished(language))),
      quit_(QString::fromStdString(texts::quit(language))) {
    setWindowTitle("Morlune");
    setAccessibleName("Morlune");
    icon_.setFixedSize(36, 36);
    title_.setText("Morlune");
    title_.setFont(Fonts::rounded(18, QFont::DemiBold));
    for (QLabel* label : {&summary_, &empty_, &scrollHint_, &note_, &message_, &updateLine_}) {
        label->setTextFormat(Qt::PlainText);
        label->setWordWrap(true);
    }
    summary_.setFont(Fonts::rounded(12.5));
    empty_.setFont(Fonts::rounded(13));
    empty_.setAlignment(Qt::AlignCenter);
    empty_.setText(QString::fromStdString(texts::emptyLine(language)));
    empty_.setMinimumHeight(96);
    note_.setFont(Fonts::rounded(11.5));
    scrollHint_.setFont(Fonts::rounded(11.5));
    scrollHint_.setAlignment(Qt::AlignCenter);
    scrollHint_.hide();
    message_.setFont(Fonts::rounded(12));
    message_.hide();
    updateLine_.setFont(Fonts::rounded(12));
    updateLine_.hide();
    // The installer's report, as it wrote it, under a disclosure that only a failure offers.
    details_.setText(QString::fromStdString(texts::details(language)));
    details_.setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    details_.setArrowType(Qt::RightArrow);
    details_.setCheckable(true);
    details_.setAutoRaise(true);
    details_.setFont(Fonts::rounded(11.5));
    details_.hide();
    updateReport_.setReadOnly(true);
    updateReport_.setFont(Fonts::rounded(11));
    updateReport_.setFixedHeight(110);
    updateReport_.setFrameShape(QFrame::NoFrame);
    updateReport_.hide();
    connect(&details_, &QToolButton::toggled, this, [this](bool open) {
        details_.setArrowType(open ? Qt::DownArrow : Qt::RightArrow);
        updateReport_.setVisible(open);
    });

    auto* heading = new QVBoxLayout;
    heading->setSpacing(2);
    heading->addWidget(&title_);
    heading->addWidget(&summary_);
    auto* header = new QHBoxLayout;
    header->setSpacing(12);
    header->addWidget(&icon_, 0, Qt::AlignTop);
    header->addLayout(heading, 1);

    rowsLayout_ = new QVBoxLayout(&list_);
    rowsLayout_->setContentsMargins(0, 0, 0, 0);
    rowsLayout_->setSpacing(rowSpacing);
    rowsLayout_->addStretch();
    scroll_.setWidget(&list_);
    // The window's own background shows through the list (setWidget turns filling on).
    list_.setAutoFillBackground(false);
    scroll_.setWidgetResizable(true);
    scroll_.setFrameShape(QFrame::NoFrame);
    scroll_.setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll_.viewport()->setAutoFillBackground(false);
    scroll_.setFocusPolicy(Qt::NoFocus);
    connect(scroll_.verticalScrollBar(), &QScrollBar::valueChanged, this,
            &SessionWindow::showScrollHint);

    startAtLogin_.hide();
    notifyWhenNeeded_.hide();
    for (QWidget* control :
         {static_cast<QWidget*>(&startAtLogin_), static_cast<QWidget*>(&notifyWhenNeeded_),
          static_cast<QWidget*>(&openFolder_), static_cast<QWidget*>(&addHost_),
          static_cast<QWidget*>(&clearEnded_), static_cast<QWidget*>(&update_),
          static_cast<QWidget*>(&quit_)})
        control->setFont(Fonts::rounded(12.5));
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(&openFolder_);
    buttons->addWidget(&clearEnded_);
    buttons->addStretch();
    buttons->addWidget(&quit_);
    // On a line of its own, so that the offer, its version and its words never widen the window.
    update_.hide();
    auto* updating = new QHBoxLayout;
    updating->setSpacing(12);
    updating->addWidget(&updateLine_, 1);
    updating->addWidget(&update_, 0, Qt::AlignRight | Qt::AlignVCenter);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(margin, margin, margin, margin);
    layout->setSpacing(12);
    layout->addLayout(header);
    layout->addWidget(&scroll_, 1);
    layout->addWidget(&scrollHint_);
    layout->addWidget(&empty_);
    layout->addWidget(&note_);
    layout->addWidget(&message_);
    layout->addLayout(updating);
    layout->addWidget(&details_, 0, Qt::AlignLeft);
    layout->addWidget(&updateReport_);
    layout->addWidget(&startAtLogin_);
    layout->addWidget(&notifyWhenNeeded_);
    // On a line of its own: the row of buttons below fills the window's width already.
    layout->addWidget(&addHost_, 0, Qt::AlignLeft);
    layout->addLayout(buttons);
    // Given more height than it asks for, what it shows stays together at the top.
    layout->addStretch();

    connect(&startAtLogin_, &QCheckBox::clicked, this, &SessionWindow::startAtLoginChosen);
    connect(&notifyWhenNeeded_, &QCheckBox::clicked, this, &SessionWindow::notifyWhenNeededChosen);
    connect(&openFolder_, &QPushButton::clicked, this, &SessionWindow::openFolderRequested);
    connect(&addHost_, &QPushButton::clicked, this, &SessionWindow::addHostRequested);
    connect(&clearEnded_, &QPushButton::clicked, this, &SessionWindow::clearEndedRequested);
    connect(&update_, &QPushButton::clicked, this, &SessionWindow::updateRequested);
    connect(&quit_, &QPushButton::clicked, this, &SessionWindow::quitRequested);
    for (const QKeySequence& keys :
         {QKeySequence(Qt::CTRL | Qt::Key_W), QKeySequence(Qt::Key_Escape)})
        connect(new QShortcut(keys, this), &QShortcut::activated, this, [this] {
            hiddenByUser_ = true;
            hide();
        });
    applyTheme();
}

void SessionWindow::bringForward() {
    hiddenByUser_ = false;
    const bool shown = isVisible() && !(windowState() & Qt::WindowMinimized);
    // A Wayland client may not raise its own window; one mapped anew is put in front and given
    // the focus.
    if (shown && QGuiApplication::platformName() == "wayland") hide();
    setWindowState(windowState() & ~Qt::WindowMinimized);
    QWidget::show();
    raise();
    // A window being mapped gets the focus from the window manager; asking for it before it is
    // mapped would lose the map where there is none.
    if (shown) activateWindow();
}

void SessionWindow::show(const Overview& overview) {
    if (look_ != overview.look) {
        look_ = overview.look;
        showIcon();
    }
    const std::string& summary = overview.summary;
    const std::string line =
        overview.lines.empty() ? texts::tagline(language_) : summary.substr(summary.find('\n') + 1);
    summary_.setText(overview.lines.empty() ? QString::fromStdString(line)
                                            : unbreakableCounts(line));
    // Read out as it is written, without the marks that keep it from breaking.
    summary_.setAccessibleName(QString::fromStdString(line));

    // The focus stays with its session wherever that moves in the list.
    std::optional<std::string> focused;
    for (const SessionRow* row : rows_)
        if (row->hasFocus()) focused = row->line().path + '\n' + row->line().name;
    // Made anew each time, after the rows, which are kept: they count their places without them.
    for (QLabel* heading : headings_) delete heading;
    headings_.clear();
    const size_t count = overview.lines.size();
    while (rows_.size() > count) {
        delete rows_.back();
        rows_.pop_back();
    }
    while (rows_.size() < count) {
        auto* row = new SessionRow(&list_);
        rowsLayout_->insertWidget(static_cast<int>(rows_.size()), row);
        connect(row, &SessionRow::activated, this,
                [this, row] { emit sessionChosen(row->line().path, row->line().host); });
        connect(row, &SessionRow::dismissed, this,
                [this, row] { emit dismissed(row->line().record); });
        // Moving through the rows with the keyboard scrolls the list along.
        connect(row, &SessionRow::focused, this, [this, row] { scroll_.ensureWidgetVisible(row); });
        rows_.push_back(row);
    }
    for (size_t i = 0; i < count; ++i) {
        const SessionLine& line = overview.lines[i];
        rows_[i]->showLine(line);
        if (focused == line.path + '\n' + line.name) rows_[i]->setFocus();
    }
    for (const HostHeading& heading : overview.headings) {
        auto* label = new QLabel(QString::fromStdString(heading.text), &list_);
        label->setFont(Fonts::rounded(11.5, QFont::DemiBold));
        label->setTextFormat(Qt::PlainText);
        rowsLayout_->insertWidget(static_cast<int>(heading.firstLine + headings_.size()), label);
        headings_.push_back(label);
    }
    const bool none = overview.lines.empty();
    scroll_.setVisible(!none);
    empty_.setVisible(none);
    note_.setVisible(!none && !overview.note.empty());
    note_.setText(QString::fromStdString(overview.note));
    clearEnded_.setVisible(overview.ended > 0);
    // Where the list scrolls, only the first line of the last row shown is in view: the list
    // shows that it goes on.
    const int rowHeight = rows_.empty() ? 0 : rows_.front()->sizeHint().height();
    const int shown = std::min<int>(rows_.size(), visibleRows);
    const int height = static_cast<int>(rows_.size()) > visibleRows
                           ? (visibleRows - 1) * (rowHeight + rowSpacing) + SessionRow::firstLineEnd
                           : shown * rowHeight + std::max(shown - 1, 0) * rowSpacing;
    const bool hinted = scrollHint_.isVisibleTo(this);
    const bool resize = scroll_.height() != height || !isVisible();
    scroll_.setFixedHeight(height);
    showScrollHint();
    if (resize || hinted != scrollHint_.isVisibleTo(this)) fitNaturalSize();
    if (!hiddenByUser_) QWidget::show();
}

void SessionWindow::showScrollHint() {
    // By the rows' fixed height, so that it holds before the list is laid out.
    const int visibleEnd = scroll_.verticalScrollBar()->value() + scroll_.height();
    size_t below = 0;
    for (size_t i = 0; i < rows_.size(); ++i)
        if (static_cast<int>(i) * (rowSpacing + rows_[i]->height()) + rows_[i]->height() >
            visibleEnd)
            ++below;
    scrollHint_.setText(QString::fromStdString(texts::moreBelow(below, language_)));
    scrollHint_.setVisible(below > 0);
}

// The radar in the look's colour, readable over the window's background.
void SessionWindow::showIcon() {
    if (!look_) return;
    const QIcon icon = radarIcon(*look_, palette());
    setWindowIcon(icon);
    icon_.setPixmap(icon.pixmap(QSize(36, 36), devicePixelRatioF()));
}

void SessionWindow::tell(const std::string& message) {
    message_.setText(QString::fromStdString(message));
    message_.show();
}

void SessionWindow::showNotifyWhenNeeded(bool on) {
    notifyWhenNeeded_.setChecked(on);
    notifyWhenNeeded_.show();
}

void SessionWindow::offerUpdate(const std::string& version) {
    update_.setText(QString::fromStdString(texts::updateTo(version, language_)));
    update_.setVisible(!version.empty());
}

void SessionWindow::showUpdating(const std::string& version) {
    updateReport_.clear();
    showUpdateLine(QString::fromStdString(texts::updatingTo(version, language_)));
}

void SessionWindow::reportUpdate(const QString& line) {
    updateReport_.appendPlainText(line);
}

void SessionWindow::showUpdateFailed(const QString& why) {
    showUpdateLine(why);
    details_.show();
    // Where a second try is one key away, not on "Quit", where the running update left it.
    if (update_.isVisibleTo(this)) update_.setFocus();
}

void SessionWindow::showUpdateLine(const QString& line) {
    updateLine_.setText(line);
    updateLine_.show();
    details_.setChecked(false);
    details_.hide();
}

void SessionWindow::fitNaturalSize() {
    const int height = heightForWidth(windowWidth);
    setFixedSize(windowWidth, height > 0 ? height : sizeHint().height());
}

void SessionWindow::showStartAtLogin(bool on) {
    startAtLogin_.setChecked(on);
    startAtLogin_.show();
}

QSize SessionWindow::sizeHint() const {
    return {windowWidth, QWidget::sizeHint().height()};
}

bool SessionWindow::event(QEvent* event) {
    const bool handled = QWidget::event(event);
    // Something shown, hidden or changed in it: its layout was just done again.
    if (event->type() == QEvent::LayoutRequest) fitNaturalSize();
    return handled;
}

void SessionWindow::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), Palette::base().resolve(palette()));
}

void SessionWindow::changeEvent(QEvent* event) {
    if (event->type() == QEvent::PaletteChange) applyTheme();
    QWidget::changeEvent(event);
}

// The controls take the palette's colours resolved for the current appearance.
void SessionWindow::applyTheme() {
    const QPalette& colors = palette();
    const QString text = css(Palette::text().resolve(colors));
    title_.setStyleSheet("color:" + text);
    const QString secondary = css(RadarPalette::secondaryText().resolve(colors));
    summary_.setStyleSheet("color:" + secondary);
    empty_.setStyleSheet(QString("color:%1;background:%2;border:1px solid %3;border-radius:12px;"
                                 "padding:12px")
                             .arg(secondary, css(Palette::card().resolve(colors)),
                                  css(Palette::hairline().resolve(colors))));
    note_.setStyleSheet("color:" + css(RadarPalette::faintText().resolve(colors)));
    updateLine_.setStyleSheet("color:" + secondary);
    details_.setStyleSheet("QToolButton{color:" + secondary + ";border:none}");
    updateReport_.setStyleSheet(
        QString("QPlainTextEdit{color:%1;background:%2;border:1px solid %3;border-radius:8px}")
            .arg(secondary, css(Palette::card().resolve(colors)),
                 css(Palette::hairline().resolve(colors))));
    scrollHint_.setStyleSheet("color:" + secondary);
    message_.setStyleSheet("color:" + css(RadarPalette::warningText().resolve(colors)));
    // The ✕ of the rows that ended.
    list_.setStyleSheet("QToolButton{color:" + secondary +
                        ";border:none;border-radius:11px}QToolButton:hover{background:" +
                        css(Palette::cardHi().resolve(colors)) + "}");
    startAtLogin_.setStyleSheet("color:" + text);
    notifyWhenNeeded_.setStyleSheet("color:" + text);
    const QString button =
        QString(
            "QPushButton{color:%1;background:%2;border:1px solid %3;"
            "border-radius:13px;padding:5px 14px}"
            "QPushButton:hover{background:%4}"
            "QPushButton:focus{border:2px solid %5}")
            .arg(text, css(Palette::card().resolve(colors)),
                 css(Palette::hairline().resolve(colors)), css(Palette::cardHi().resolve(colors)),
                 css(RadarPalette::focus().resolve(colors)));
    openFolder_.setStyleSheet(button);
    addHost_.setStyleSheet(button);
    clearEnded_.setStyleSheet(button);
    update_.setStyleSheet(button);
    quit_.setStyleSheet(button);
    scroll_.setStyleSheet("QScrollArea{background:transparent}");
    showIcon();
    update();
}

}  // namespace morlune::tray_app
