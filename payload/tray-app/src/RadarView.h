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
    // Shows "Update Morlune" while `offered`, hides it otherwise.
    virtual void offerUpdate(bool offered) = 0;
};

}  // namespace morlune::tray_app
