#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "Session.h"

namespace morlune::radar {

// Base of the tests that need Qt: one application for the whole program.
class RadarTest : public testing::Test {
  protected:
    static void SetUpTestSuite();
};

// Records a session in `folder` as the status hook does: written beside, renamed into place.
void recordSession(const std::filesystem::path& folder, const std::string& id,
                   const std::string& state, const std::string& cwd,
                   Clock::time_point changed = Clock::now());

}  // namespace morlune::radar
