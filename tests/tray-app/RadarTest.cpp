/*
 * Supplies what the radar tests share: the one QApplication, and session records written to disk
 * as small JSON files.
 */
#include "RadarTest.h"

#include <QApplication>
#include <ctime>

#include "support/TempFolder.h"

namespace morlune::tray_app {

void RadarTest::SetUpTestSuite() {
    static int argc = 1;
    static char name[] = "tray_app_tests";
    static char* argv[] = {name, nullptr};
    // Static, so that further suites reuse it. QApplication keeps referring to argc and argv,
    // which therefore have to live as long as it does.
    static QApplication* application = new QApplication(argc, argv);
    (void)application;
}

void recordSession(const std::filesystem::path& folder, const std::string& id,
                   const std::string& state, const std::string& cwd, Clock::time_point changed,
                   const std::string& event) {
    const std::time_t seconds = Clock::to_time_t(changed);
    char time[32];
    // UTC in whole seconds; any fraction is lost.
    std::strftime(time, sizeof time, "%Y-%m-%dT%H:%M:%SZ", std::gmtime(&seconds));
    const auto beside = folder / ("." + id + ".tmp");
    // Values go in unescaped, so they must not contain quotes or backslashes.
    test::writeFile(beside, "{\"session_id\":\"" + id + "\",\"state\":\"" + state +
                                "\",\"event\":\"" + event + "\",\"cwd\":\"" + cwd +
                                "\",\"time\":\"" + time + "\"}\n");
    // Renaming within one folder is atomic, so a reader never finds a half-written record.
    std::filesystem::rename(beside, folder / (id + ".json"));
}

}  // namespace morlune::tray_app
