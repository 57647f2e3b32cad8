// Renders the app's window where the desktop has no tray, for a person to look at:
//
//     gallery <output folder>
//
// writes <folder>/radar-<en|zh>-<light|dark>.png: a dozen sessions (one with a long folder name,
// "Start at login" offered, a folder that is gone), and no sessions at all, drawn at twice the
// window's scale.
#include <stdlib.h>

#include <QApplication>
#include <QPainter>
#include <filesystem>
#include <iostream>

#include "Overview.h"
#include "SessionWindow.h"
#include "Texts.h"

namespace morlune::tray_app {
namespace {

using namespace std::chrono_literals;

const Clock::time_point now = Clock::from_time_t(1741064767);

std::vector<Session> aDozenSessions() {
    const struct {
        const char* folder;
        SessionState state;
        Clock::duration ago;
    } recorded[] = {
        {"/home/ada/src/web-shop", SessionState::needs, 2min},
        {"/home/ada/src/api", SessionState::working, 20s},
        {"/home/ada/src/payments", SessionState::done, 4min},
        {"/home/ada/src/a-project-whose-folder-name-goes-on-and-on-past-any-window",
         SessionState::working, 3min},
        {"/home/ada/work/clients/northwind/projects/2026/q4/reporting-dashboard",
         SessionState::done, 12min},
        {"/home/ada/src/cli", SessionState::started, 1min},
        {"/home/ada/src/docs", SessionState::needs, 40min},
        {"/home/ada/src/infra", SessionState::done, 2h},
        {"/home/ada/src/mobile", SessionState::unknown, 5h},
        {"/home/ada/src/ml-pipeline", SessionState::done, 9h},
        {"/home/ada/src/legacy", SessionState::working, 14h},
        {"/home/ada/src/design-system", SessionState::done, 3 * 24h},
    };
    std::vector<Session> sessions;
    int id = 0;
    for (const auto& r : recorded) {
        const std::string folder = r.folder;
        sessions.push_back({std::to_string(++id), std::filesystem::path(folder).filename().string(),
                            r.state, now - r.ago, folder, "Notification"});
    }
    return sessions;
}

QImage grabbed(QWidget& window) {
    window.adjustSize();
    const qreal scale = 2;
    QImage image(window.size() * scale, QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(scale);
    image.fill(Qt::transparent);
    window.render(&image);
    return image;
}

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
    if (argc != 2) {
        std::cerr << "usage: gallery <output folder>\n";
        return 2;
    }
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QApplication app(argc, argv);
    const std::filesystem::path folder = argv[1];
    std::filesystem::create_directories(folder);
    for (const auto language : {Language::english, Language::chinese}) {
        for (const bool dark : {false, true}) {
            QApplication::setPalette(appearance(dark));
            SessionWindow full(language);
            full.show(overviewOf(aDozenSessions(), now, language));
            full.showStartAtLogin(true);
            full.tell(texts::folderMissing("/home/ada/src/old-prototype", language));
            SessionWindow empty(language);
            empty.show(overviewOf({}, now, language));
            const QImage first = grabbed(full), second = grabbed(empty);
            const QSizeF one = first.deviceIndependentSize(), two = second.deviceIndependentSize();
            QImage sheet(
                QSizeF(one.width() + two.width() + 48, std::max(one.height(), two.height()) + 32)
                        .toSize() *
                    2,
                QImage::Format_ARGB32_Premultiplied);
            sheet.setDevicePixelRatio(2);
            sheet.fill(QColor(128, 128, 128));
            QPainter painter(&sheet);
            painter.drawImage(16, 16, first);
            painter.drawImage(QPointF(one.width() + 32, 16), second);
            painter.end();
            const std::string name = std::string("radar-") +
                                     (language == Language::chinese ? "zh" : "en") + "-" +
                                     (dark ? "dark" : "light") + ".png";
            if (!sheet.save(QString::fromStdString((folder / name).string()))) {
                std::cerr << "cannot write " << (folder / name) << "\n";
                return 1;
            }
        }
    }
    return 0;
}
