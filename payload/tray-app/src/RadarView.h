#pragma once

#include "Overview.h"

namespace morlune::tray_app {

// Where the sessions are shown: the tray, or a window where there is no tray.
class RadarView {
  public:
    virtual ~RadarView() = default;
    virtual void show(const Overview& overview) = 0;
    // Tells the user something that went wrong at their request.
    virtual void tell(const std::string& message) = 0;
    // Shows the "Start at login" choice, ticked when `on`.
    virtual void showStartAtLogin(bool on) = 0;
    // Shows the "Notify me when a session needs me" choice, ticked when `on`.
    virtual void showNotifyWhenNeeded(bool on) = 0;
    // Offers the update to `version` ("Update to 1.1"); none while it is empty.
    virtual void offerUpdate(const std::string& version) = 0;
};

}  // namespace morlune::tray_app
