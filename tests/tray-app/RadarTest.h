#pragma once

#include <gtest/gtest.h>

#include <QObject>
#include <QStringList>
#include <QUrl>

#include <filesystem>
#include <string>

#include "Session.h"

namespace morlune::tray_app {

// How long, in milliseconds, a test waits for the radar to see what it is waiting for.
inline constexpr int patience = 5000;

// Base of the tests that need Qt: one application for the whole program.
class RadarTest : public testing::Test {
  protected:
    static void SetUpTestSuite();
};

// Records a session in `folder` as the status hook does: written beside, renamed into place.
void recordSession(const std::filesystem::path& folder, const std::string& id,
                   const std::string& state, const std::string& cwd,
                   Clock::time_point changed = Clock::now(), const std::string& event = "Stop");

// Stands in for the desktop's handler for folders (QDesktopServices::setUrlHandler): records
// what it was asked to open.
class FolderHandler : public QObject {
    Q_OBJECT

  public:
    QStringList opened;

  public slots:
    void open(const QUrl& url) { opened << url.toLocalFile(); }
};

}  // namespace morlune::tray_app
