// Renders the app's window where the desktop has no tray, for a person to look at:
//
//     gallery <output folder>
//
// writes <folder>/radar-<en|zh>-<light|dark>.png: a dozen sessions of two agents (two in one
// folder, one with a long folder name, "Start at login" offered, a folder that is gone), the
// same scrolled to its end, and no sessions at all, drawn at twice the window's scale.
#include <stdlib.h>

#include <QApplication>
#include <QPainter>
#include <QScrollBar>
#include <filesystem>
#include <iostream>

#include "Overview.h"
#include "SessionWindow.h"
#include "Texts.h"

namespace morlune::tray_app {
namespace {

using namespace std::chrono_literals;

// A fixed instant instead of the real time, so the ages in the pictures come out the same on every
// run.
const Clock::time_point now = Clock::from_time_t(1741064767);

// Turns the table into sessions. A row gives an age rather than a time, so 20s becomes the time
// now - 20s, and the order of the rows is kept.
std::vector<Session> aDozenSessions() {
    const struct {
        const char* folder;
        SessionState state;
        Clock::duration ago;
        std::string agent;
        const char* prompt;
    } recorded[] = {
        {"/home/ada/src/web-shop", SessionState::needs, 2min, "Claude Code",
         "Fix the checkout total when a coupon is applied twice"},
        {"/home/ada/src/api", SessionState::working, 20s, "Claude Code", "Add rate limiting"},
        {"/home/ada/src/api", SessionState::working, 1min, "Codex", ""},
        {"/home/ada/src/payments", SessionState::done, 4min, "Codex", "Migrate to the new SDK"},
        {"/home/ada/src/a-project-whose-folder-name-goes-on-and-on-past-any-window",
         SessionState::working, 3min, "Claude Code", "Why does the build take so long?"},
        {"/home/ada/work/clients/northwind/projects/2026/q4/reporting-dashboard",
         SessionState::done, 12min, "", ""},
        {"/home/ada/src/cli", SessionState::started, 1min, "Claude Code", ""},
        {"/home/ada/src/docs", SessionState::needs, 40min, "Claude Code", "修正安装说明里的命令"},
        {"/home/ada/src/infra", SessionState::done, 2h, "Codex", "Rotate the staging keys"},
        {"/home/ada/src/mobile", SessionState::unknown, 5h, "", ""},
        {"/home/ada/src/ml-pipeline", SessionState::done, 9h, "Claude Code", "Retrain"},
        {"/home/ada/src/legacy", SessionState::working, 14h, "Codex", "Port to Python 3"},
        {"/home/ada/src/design-system", SessionState::done, 3 * 24h, "Claude Code", ""},
    };
    std::vector<Session> sessions;
    int id = 0;
    for (const auto& r : recorded) {
        const std::string folder = r.folder;
        // The id counts from 1: the first row gets 4f2a77c1-9d0e, and the two rows of one folder
        // still differ. The name is the last part of the path, so /home/ada/src/web-shop gives
        // web-shop.
        sessions.push_back({"4f2a77c" + std::to_string(++id) + "-9d0e",
                            std::filesystem::path(folder).filename().string(), r.state, now - r.ago,
                            folder, "Notification", r.agent, r.prompt});
    }
    return sessions;
}

// Draws the window into an image with twice its size in pixels. Pending events run first because
// the size is read right after them; read earlier, it could be the size from before the new
// layout.
QImage grabbed(QWidget& window) {
    // The window takes its natural size as it lays itself out again.
    QCoreApplication::processEvents();
    const qreal scale = 2;
    QImage image(window.size() * scale, QImage::Format_ARGB32_Premultiplied);
    // A window of 400 by 300 gets 800 by 600 pixels. With the ratio set before rendering, painting
    // still counts in window units and fills the image; without it the window would cover a
    // quarter of it.
    image.setDevicePixelRatio(scale);
    // A new QImage has undefined pixels, so they are cleared before the window is drawn over them.
    image.fill(Qt::transparent);
    window.render(&image);
    return image;
}

// QPalette works out its other roles from the button and window colours given here. The three text
// roles are then set outright, to pure white on dark and pure black on light.
QPalette appearance(bool dark) {
    const QColor window = dark ? QColor::fromRgbF(0.12, 0.12, 0.13) : QColor(Qt::white);
    QPalette palette(window, window);
    palette.setColor(QPalette::WindowText, dark ? Qt::white : Qt::black);
    palette.setColor(QPalette::Text, dark ? Qt::white : Qt::black);
    palette.setColor(QPalette::ButtonText, dark ? Qt::white : Qt::black);
    return palette;
}

}  // namespace
}  // namespace morlune::tray_app

int main(int argc, char** argv) {
    using namespace morlune::tray_app;
    // Wrong usage ends with 2, so a caller can tell it from a picture that could not be written,
    // which ends with 1.
    if (argc != 2) {
        std::cerr << "usage: gallery <output folder>\n";
        return 2;
    }
    // QApplication picks its platform while it is constructed, so this has to come first. The 0
    // keeps a value that is already set, which lets the caller choose another platform.
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QApplication app(argc, argv);
    const std::filesystem::path folder = argv[1];
    std::filesystem::create_directories(folder);
    for (const auto language : {morlune::Language::english, morlune::Language::chinese}) {
        for (const bool dark : {false, true}) {
            // Set before this round's windows are made, so they are built under the palette they
            // are drawn with.
            QApplication::setPalette(appearance(dark));
            SessionWindow full(language);
            full.show(overviewOf(aDozenSessions(), now, language));
            full.showStartAtLogin(true);
            full.tell(texts::folderMissing("/home/ada/src/old-prototype", language));
            // Scrolled to its end, where the sessions that ended offer their dismiss buttons.
            SessionWindow scrolled(language);
            scrolled.show(overviewOf(aDozenSessions(), now, language));
            scrolled.list().verticalScrollBar()->setValue(
                scrolled.list().verticalScrollBar()->maximum());
            SessionWindow empty(language);
            empty.show(overviewOf({}, now, language));
            // An update that did not happen: why, the installer's report disclosed, the offer.
            SessionWindow updated(language);
            updated.show(overviewOf({}, now, language));
            updated.offerUpdate("1.1");
            updated.showUpdating("1.1");
            for (const char* line :
                 {"root: /home/ada/Applications, /home/ada",
                  "[ok  ] App — Installed to ~/Applications/Morlune.app",
                  "[FAIL] Status hook — Could not write ~/.claude/settings.json: No space left "
                  "on device"})
                updated.reportUpdate(line);
            updated.showUpdateFailed(QString::fromStdString(texts::updateFailedBecause(
                "Status hook — Could not write ~/.claude/settings.json: No space left on device",
                language)));
            // Checks the details toggle, so that the three lines reported above are in the
            // picture.
            updated.details().setChecked(true);
            const QImage pictures[] = {grabbed(full), grabbed(scrolled), grabbed(empty),
                                       grabbed(updated)};
            // The width starts as the left margin, and each picture adds its own width and a gap
            // of 16. Four pictures 320 wide give 16 + 4 × 336 = 1360. The height is the tallest
            // picture plus 16 above and 16 below.
            QSizeF size(16, 0);
            for (const QImage& picture : pictures)
                size = {size.width() + picture.deviceIndependentSize().width() + 16,
                        std::max(size.height(), picture.deviceIndependentSize().height() + 32)};
            QImage sheet(size.toSize() * 2, QImage::Format_ARGB32_Premultiplied);
            sheet.setDevicePixelRatio(2);
            sheet.fill(QColor(128, 128, 128));
            QPainter painter(&sheet);
            qreal left = 16;
            for (const QImage& picture : pictures) {
                // Both images have a ratio of 2, so positions count in window units while the
                // pixels are copied one to one, without scaling.
                painter.drawImage(QPointF(left, 16), picture);
                left += picture.deviceIndependentSize().width() + 16;
            }
            painter.end();
            const std::string name = std::string("radar-") +
                                     (language == morlune::Language::chinese ? "zh" : "en") + "-" +
                                     (dark ? "dark" : "light") + ".png";
            // The suffix of the name selects the format. The first failure ends the run, and the
            // pictures saved before it stay.
            if (!sheet.save(QString::fromStdString((folder / name).string()))) {
                std::cerr << "cannot write " << (folder / name) << "\n";
                return 1;
            }
        }
    }
    return 0;
}
