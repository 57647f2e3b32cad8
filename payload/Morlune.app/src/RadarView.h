#pragma once

#include "Overview.h"

namespace morlune::radar {

// Where the sessions are shown: the tray, or a window where there is no tray.
class RadarView {
  public:
    virtual ~RadarView() = default;
    virtual void show(const Overview& overview) = 0;
};

}  // namespace morlune::radar
