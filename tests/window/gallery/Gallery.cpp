// Renders every window piece in each of its states into PNG files, in the light and the dark
// appearance and with English and Chinese texts, for a person to look at:
//
//     gallery <output folder>
//
// writes <folder>/<en|zh>-<light|dark>.png with the pieces and <en|zh>-<light|dark>-window.png with
// the whole window in each of its states, drawn at twice the window's scale.
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QApplication>
#include <QEnterEvent>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPixmap>
#include <QVBoxLayout>
#include <filesystem>
#include <iostream>
#include <string>

#include "Appearance.h"
#include "FoundHomes.h"
#include "domain/UserLanguage.h"
#include "platform/posix/PosixSystem.h"
#include "texts/Catalogue.h"
#include "theme/Palette.h"
#include "window/CapabilityCard.h"
#include "window/GlowView.h"
#include "window/InstallerWindow.h"
#include "window/PillButton.h"
#include "window/ProgressBar.h"
#include "window/ReloadHintView.h"
#include "window/WindowPresenter.h"

namespace morlune {
namespace {

// The language the gallery draws in, as the environment asks.
Language shownIn = Language::english;

// Words that differ by language, as the system's own description of an error does.
Text bilingual(const char* chinese, const char* english) {
    // Holds both wordings in one Text, unlike text() below, which settles on one at once from
    // shownIn.
    return Text::inEach([&](Language language) {
        return std::string(language == Language::chinese ? chinese : english);
    });
}

// Reads shownIn at the time of the call, so renderAll has to set the language before it builds a
// sheet or a window.
QString text(const char* chinese, const char* english) {
    return QString::fromUtf8(shownIn == Language::chinese ? chinese : english);
}

// The width of the window's content between its insets.
constexpr int contentWidth = 388;
// Three cards and the two gaps of 8 between them fill the content: (388 - 16) / 3 = 124. The grid
// in cards() must keep the same spacing.
constexpr int cardWidth = (contentWidth - 2 * 8) / 3;
constexpr int cardHeight = 94;

// The label and the pieces are made without a parent; adding them to the sheet's layout hands them
// over to the sheet, which deletes them.
void addSection(QVBoxLayout& sheet, const QString& caption, QLayout* pieces) {
    auto* label = new QLabel(caption);
    label->setForegroundRole(QPalette::WindowText);
    sheet.addWidget(label);
    sheet.addLayout(pieces);
}

// Builds the row in the order its caption lists. The buttons to be hovered are also noted in
// `hovered`, without ownership, because the hover can be sent only once the sheet is on screen.
QLayout* buttons(std::vector<PillButton*>& hovered) {
    auto* row = new QHBoxLayout;
    row->setSpacing(12);
    // Returns the button so that a caller can go on styling it, as the last one below does with
    // its fill.
    const auto add = [&](const QString& title, bool enabled, bool hover) {
        auto* button = new PillButton(title);
        button->setEnabled(enabled);
        if (hover) hovered.push_back(button);
        row->addWidget(button);
        return button;
    };
    const QString install = text("开始安装", "Install");
    add(install, true, false);
    add(install, true, false);  // takes the keyboard focus, see focusSecondButton
    add(install, false, false);
    add(install, true, true);
    add(install, false, true);
    add(text("启动 Morlune", "Launch Morlune"), true, false)->setFill(Palette::doneFill());
    // Takes the spare width, so the buttons keep their own size at the left.
    row->addStretch();
    return row;
}

QLayout* progressBars() {
    auto* column = new QVBoxLayout;
    column->setSpacing(10);
    for (qreal value : {0.0, 0.5, 1.0}) {
        auto* bar = new ProgressBar;
        bar->setFixedWidth(contentWidth - 2 * 14);
        // False sets the value without animation. The sheet is drawn right after it is built, and
        // a moving bar would be caught on its way.
        bar->set(value, false);
        column->addWidget(bar);
    }
    return column;
}

// Lays the samples out three to a row, as wide as in the window, so that a long status meets the
// same limits there. Their order has to match the caption given in renderSheet.
QLayout* cards() {
    struct Card {
        const char* symbol;
        ThemeColor tint;
        QString name;
        QString status;
        CapabilityCard::State state;
    };
    const QString app = QStringLiteral("App");
    const QString hook = QStringLiteral("hook");
    const QString extension = text("扩展", "Extension");
    // The eighth entry has a status far too long for one short line, and the last names a symbol
    // that does not exist, to show what the card draws then.
    const Card all[] = {
        {"macwindow", Palette::working(), app, text("应用程序", "Applications"),
         CapabilityCard::State::idle},
        {"link", Palette::done(), hook, text("自动接线", "Auto-wired"),
         CapabilityCard::State::idle},
        {"chevron.left.forwardslash.chevron.right", Palette::iris(), extension,
         text("精准跳转", "Precise jump"), CapabilityCard::State::idle},
        {"macwindow", Palette::working(), app, text("进行中", "Working"),
         CapabilityCard::State::running},
        {"link", Palette::done(), hook, text("7 个事件", "7 events"), CapabilityCard::State::ok},
        {"chevron.left.forwardslash.chevron.right", Palette::iris(), extension,
         text("已跳过", "Skipped"), CapabilityCard::State::skipped},
        {"macwindow", Palette::working(), app, text("失败", "Failed"),
         CapabilityCard::State::failed},
        {"link", Palette::done(), hook,
         text("仅 Claude，Codex 的 hooks.json 无法写入",
              "Claude only, Codex's hooks.json unwritable"),
         CapabilityCard::State::ok},
        {"no.such.symbol", Palette::iris(), extension, text("精准跳转", "Precise jump"),
         CapabilityCard::State::idle},
    };
    auto* grid = new QGridLayout;
    grid->setSpacing(8);
    int index = 0;
    for (const Card& card : all) {
        auto* view =
            new CapabilityCard(QString::fromLatin1(card.symbol), card.tint, card.name, card.status);
        view->setFixedSize(cardWidth, cardHeight);
        view->apply(card.state);
        // Fills the grid row by row: the fifth card has index 4 and lands in row 1, column 1.
        grid->addWidget(view, index / 3, index % 3);
        ++index;
    }
    // Column 3 holds no card. It takes the spare width, which would otherwise spread the three
    // card columns apart.
    grid->setColumnStretch(3, 1);
    return grid;
}

QLayout* hints() {
    auto* column = new QVBoxLayout;
    column->setSpacing(14);
    for (const std::vector<std::string>& editors :
         {std::vector<std::string>{"Windsurf"},
          std::vector<std::string>{"VS Code", "Cursor", "Windsurf"}}) {
        auto* hint = new ReloadHintView;
        hint->setFixedWidth(contentWidth);
        // The hint is dereferenced unchecked, which relies on a list with at least one editor
        // giving one. installedWindow passes the result on as it is, since its list may be empty.
        hint->configure(*WindowPresenter(shownIn).reloadHint(editors));
        column->addWidget(hint);
    }
    return column;
}

QLayout* glow() {
    auto* row = new QHBoxLayout;
    auto* view = new GlowView;
    view->setFixedSize(260, 260);
    row->addWidget(view);
    row->addStretch();
    return row;
}

// Hover comes only while the application is active, as for a person pointing at the window.
void activate(QWidget& sheet) {
    sheet.show();
    sheet.activateWindow();
    // Waits up to 100 rounds of 10 ms, about a second, letting Qt handle events in between. If the
    // sheet is still not active by then, drawing goes on without an error, and the picture may
    // lack the hover and the focus ring.
    for (int i = 0; i < 100 && QApplication::activeWindow() != &sheet; ++i) {
        QApplication::processEvents();
        usleep(10000);
    }
}

// Hands each button an enter event directly, so no real pointer is involved. sendEvent delivers
// before it returns, which is why the event can live on the stack. Call it after activate().
void hover(const std::vector<PillButton*>& buttons) {
    for (PillButton* button : buttons) {
        QEnterEvent enter(QPointF(10, 10), QPointF(10, 10), QPointF(10, 10));
        QApplication::sendEvent(button, &enter);
    }
}

// Activation focuses the first button; one Tab, as a keyboard user presses it, moves the focus
// ring to the second.
void focusSecondButton() {
    // Starts from whichever widget has the focus, so it needs an active window. With no focused
    // widget it does nothing, and the sheet is drawn without the ring.
    QKeyEvent tab(QEvent::KeyPress, Qt::Key_Tab, Qt::NoModifier);
    if (QWidget* focused = QApplication::focusWidget()) QApplication::sendEvent(focused, &tab);
}

// Builds the sheet, shows it, puts the buttons into their hovered and focused states and draws it.
// The sheet owns all the pieces, so the pointers in `hovered` stay valid until it goes at the end.
// Returns false when the picture cannot be saved.
bool renderSheet(const std::filesystem::path& file) {
    QWidget sheet;
    sheet.setAutoFillBackground(true);
    auto* layout = new QVBoxLayout(&sheet);
    layout->setContentsMargins(24, 24, 24, 24);
    layout->setSpacing(10);
    std::vector<PillButton*> hovered;
    addSection(*layout,
               "PillButton: enabled, keyboard focus, disabled, hovered, disabled while hovered, "
               "done",
               buttons(hovered));
    addSection(*layout, "ProgressBar: 0, 0.5, 1", progressBars());
    addSection(*layout,
               "CapabilityCard: idle ×3, running, ok, skipped, failed, long status, unknown symbol",
               cards());
    addSection(*layout, "ReloadHintView: one editor, three editors", hints());
    addSection(*layout, "GlowView", glow());
    // Ties the sheet's size to what its layout asks for, so the picture taken from sheet.size()
    // below cuts nothing off and leaves no empty margin.
    layout->setSizeConstraint(QLayout::SetFixedSize);
    // The order matters: hover and focus both depend on the sheet being active, and drawing comes
    // last so that it catches them.
    activate(sheet);
    hover(hovered);
    focusSecondButton();

    // Twice the pixels with a device pixel ratio of 2 keeps the layout's measures and doubles the
    // detail: the 260 wide glow covers 520 pixels.
    QPixmap picture(sheet.size() * 2);
    picture.setDevicePixelRatio(2);
    sheet.render(&picture);
    return picture.save(QString::fromStdString(file.string()));
}

// A window in one of its states, with a caption, ready to be drawn.
struct WindowState {
    QString caption;
    std::unique_ptr<InstallerWindow> window;
};

// A window in its first state, sized to fit, as the installer first shows it.
std::unique_ptr<InstallerWindow> firstWindow(const InstallStatus& found, bool sandboxed) {
    auto window = std::make_unique<InstallerWindow>(QApplication::windowIcon(),
                                                    WindowPresenter(shownIn).words());
    // The texts have to be in place before the window is fitted, because renderWindows later takes
    // its height as it stands.
    window->showFirstState(WindowPresenter(shownIn).firstState(found, sandboxed));
    window->fitToContent();
    return window;
}

// The same over a home with a complete install, or with nothing of ours.
std::unique_ptr<InstallerWindow> firstWindow(bool installed, bool sandboxed) {
    // A default InstallStatus stands for a home where nothing was found, as in the "nothing" row
    // of the presenter's test.
    return firstWindow(installed ? test::completeInstall() : InstallStatus{}, sandboxed);
}

// A window in its first state that then shows how `report` ended.
std::unique_ptr<InstallerWindow> installedWindow(const InstallReport& report) {
    auto window = firstWindow(false, false);
    const WindowPresenter presenter(shownIn);
    const RunOutcome outcome = presenter.installOutcome(report);
    // The presenter has already settled which editors need a reload, so the hint is asked for in
    // each case, also when that list is empty.
    window->showResults(outcome.end, outcome.allSet, presenter.reloadHint(outcome.editorsToReload));
    return window;
}

// Starts from a complete install, the state in which the window offers to uninstall, and then
// shows the result over it.
std::unique_ptr<InstallerWindow> uninstalledWindow(const Uninstalled& uninstalled) {
    auto window = firstWindow(true, false);
    window->showUninstalled(WindowPresenter(shownIn).uninstallOutcome(uninstalled).end);
    return window;
}

// Builds the states in the order in which renderWindows places them, left to right and then down.
// The outcomes are made by hand and passed through the real presenter, so no install or uninstall
// runs.
std::vector<WindowState> windowStates() {
    std::vector<WindowState> states;
    states.push_back({"first state, not installed", firstWindow(false, false)});
    states.push_back({"first state, installed", firstWindow(true, false)});
    InstallStatus amiss = test::completeInstall();
    amiss.app.version = "0.9";
    amiss.app.current = false;
    // Marks the second agent as present and leaves its wired flag as completeInstall() set it,
    // next to an app that is older than the one carried.
    amiss.agents[1].present = true;
    states.push_back({"first state, not all in place", firstWindow(amiss, false)});
    states.push_back({"first state, sandboxed", firstWindow(false, true)});

    // Installing, as the window shows it once the hooks step has started: each card turns as its
    // step starts and keeps turning until the completion.
    auto running = firstWindow(false, false);
    const WindowPresenter presenter(shownIn);
    running->showRunning(presenter.installing().headline, presenter.installing().note);
    // Stops after the hooks step, so the extension card keeps the look of the first state.
    for (const InstallStep step : {InstallStep::app, InstallStep::hooks}) {
        const StepStart start = presenter.stepStarted(step, false);
        running->showStepRunning(step, start.status, start.note);
    }
    // The bar would move there over a quarter of a second; the picture shows it at rest.
    running->findChild<ProgressBar*>()->set(1.0 / 3, false);
    states.push_back({"installing", std::move(running)});

    // Not marked as skipped, so both editors reach the reload hint.
    ExtensionsResult extension{{InstallStep::extensions, true, Text::verbatim("Installed")}};
    extension.editors = {"VS Code", "Cursor"};
    states.push_back({"done, reload hint for VS Code and Cursor",
                      installedWindow({{InstallStep::app, true, Text::verbatim("Installed")},
                                       {{InstallStep::hooks, true, Text::verbatim("Wired")}},
                                       extension,
                                       {}})});

    // A skipped step without editors, so that this picture shows a failed, an ok and a skipped
    // card side by side. The app's failure text is given in both languages because it ends up in
    // the window.
    ExtensionsResult noEditor{{InstallStep::extensions, true, Text::verbatim("None")}};
    noEditor.skipped = true;
    states.push_back(
        {"incomplete, the app failed",
         installedWindow({{InstallStep::app, false,
                           bilingual("复制失败：/Applications/Morlune.app：设备上没有空间",
                                     "Copy failed: /Applications/Morlune.app: No space left on "
                                     "device")},
                          {{InstallStep::hooks, true, Text::verbatim("Wired")}},
                          noEditor,
                          {}})});

    states.push_back(
        {"uninstalled",
         uninstalledWindow(
             {.removed = {Text::verbatim("App"), texts::uninstall::hookFilesItem(),
                          texts::uninstall::settingsItem(), texts::uninstall::extensionItem()},
              .failed = {},
              .parts = {},
              .notRun = {}})});

    // The app folder could not be removed; the rest went.
    const Text appStays = bilingual("App（/Applications/Morlune.app：不允许的操作）",
                                    "App (/Applications/Morlune.app: Operation not permitted)");
    // The same text appears twice: in the overall list of failures and in the part for the app
    // step, which ties the failure to that step.
    states.push_back(
        {"uninstall incomplete, the app stays",
         uninstalledWindow(
             {.removed = {texts::uninstall::hookFilesItem(), texts::uninstall::settingsItem()},
              .failed = {appStays},
              .parts = {{.step = InstallStep::app, .removed = {}, .failed = {appStays}}},
              .notRun = {}})});
    return states;
}

// Draws all states into one picture, four to a row, each with its caption above it. The windows
// are rendered without being shown on screen, and their sizes come from fitToContent().
bool renderWindows(const std::filesystem::path& file) {
    constexpr int columns = 4;
    constexpr int gap = 24;
    constexpr int captionHeight = 28;
    std::vector<WindowState> states = windowStates();
    // All cells get the height of the tallest window, so the rows line up and no window reaches
    // into the caption below it.
    int tallest = 0;
    for (const WindowState& state : states) {
        tallest = std::max(tallest, state.window->height());
    }
    // Rounds up, so a last row that is not full still gets its space: nine states give (9 + 3) / 4
    // = 3 rows.
    const int rows = int(states.size() + columns - 1) / columns;
    // A cell is 440 for the window plus a gap of 24, so 464 wide, and four of them with the
    // leading gap make a sheet of 1880, or 3760 pixels. A window wider than 440 would eat into the
    // gap.
    const QSize cell(440 + gap, captionHeight + tallest + gap);
    QPixmap sheet(QSize(gap + columns * cell.width(), gap + rows * cell.height()) * 2);
    sheet.setDevicePixelRatio(2);
    sheet.fill(QApplication::palette().color(QPalette::Window));
    QPainter painter(&sheet);
    painter.setPen(QApplication::palette().color(QPalette::WindowText));
    for (size_t i = 0; i < states.size(); ++i) {
        // The sixth state has i = 5, so it goes to column 1 of row 1, with its left edge at 24 +
        // 464 = 488.
        const QPoint at(gap + int(i % columns) * cell.width(),
                        gap + int(i / columns) * cell.height());
        painter.drawText(QRect(at, QSize(440, captionHeight)), Qt::AlignLeft | Qt::AlignVCenter,
                         states[i].caption);
        InstallerWindow& window = *states[i].window;
        // The picture has the sheet's pixel ratio, so it is placed at the window's own size
        // without being scaled.
        QPixmap picture(window.size() * 2);
        picture.setDevicePixelRatio(2);
        window.render(&picture);
        painter.drawPixmap(at + QPoint(0, captionHeight), picture);
    }
    // Painting on the sheet has to be finished before the sheet is saved.
    painter.end();
    return sheet.save(QString::fromStdString(file.string()));
}

// Runs in a child process of main and draws both appearances in one language. It stops at the
// first file that cannot be written, and its result becomes the child's exit code.
int renderAll(const std::filesystem::path& folder, const std::string& language) {
    PosixSystem machine;
    shownIn = languageIn(machine.environment());
    // QApplication keeps references to argc and argv for as long as it lives, so they are static
    // here. They are made up because main's own arguments are of no use to Qt.
    static int argc = 1;
    static char name[] = "gallery";
    static char* argv[] = {name, nullptr};
    QApplication application(argc, argv);
    QApplication::setWindowIcon(QIcon(QStringLiteral(MORLUNE_RESOURCES "/AppIcon.svg")));
    for (const auto& [appearance, palette] :
         {std::pair{"light", test::lightPalette()}, std::pair{"dark", test::darkPalette()}}) {
        // Set before the pieces are built, so that the sheet and the windows of this round all
        // start out with this palette.
        QApplication::setPalette(palette);
        const auto file = folder / (language + "-" + appearance + ".png");
        if (!renderSheet(file)) {
            std::cerr << "gallery: cannot write " << file << "\n";
            return 1;
        }
        std::cout << file.string() << "\n";
        const auto windows = folder / (language + "-" + appearance + "-window.png");
        if (!renderWindows(windows)) {
            std::cerr << "gallery: cannot write " << windows << "\n";
            return 1;
        }
        std::cout << windows.string() << "\n";
    }
    return 0;
}

}  // namespace
}  // namespace morlune

// Exits with 2 on wrong usage and with 1 when the folder cannot be made or a language fails to
// render.
int main(int argc, char** argv) {
    if (argc != 2) {
        std::cerr << "usage: gallery <output folder>\n";
        return 2;
    }
    const std::filesystem::path folder = argv[1];
    std::error_code error;
    // A folder that already exists is no error, so the gallery can be drawn again over earlier
    // pictures.
    std::filesystem::create_directories(folder, error);
    if (error) {
        std::cerr << "gallery: " << folder << ": " << error.message() << "\n";
        return 1;
    }
    // The last argument, 0, leaves a platform already named in the environment in place. Setting
    // it before the forks lets both children inherit it.
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    // The language is decided once per process, so each language renders in a process of its own.
    int status = 0;
    for (const std::string language : {"en", "zh"}) {
        const pid_t child = fork();
        if (child == 0) {
            // These variables take precedence over LANG in the usual locale lookup. Were one left
            // set, it could decide the language for both children and make the two sets of
            // pictures alike.
            for (const char* variable : {"LANGUAGE", "LC_ALL", "LC_MESSAGES"}) unsetenv(variable);
            setenv("LANG", language == "zh" ? "zh_CN.UTF-8" : "C.UTF-8", 1);
            // The child must end here. Returning to the loop would have it fork children of its
            // own for the languages that remain.
            exit(morlune::renderAll(folder, language));
        }
        int childStatus = 1;
        // A failed fork has to be tested first, since waitpid(-1) would wait for any child. The
        // raw status is nonzero both for an exit code other than 0 and for a death by signal. A
        // failure is noted and the next language still gets its turn; waiting within the loop also
        // keeps the children's output from mixing.
        if (child < 0 || waitpid(child, &childStatus, 0) < 0 || childStatus != 0) status = 1;
    }
    return status;
}
