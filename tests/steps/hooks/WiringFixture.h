#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "domain/StepContext.h"
#include "support/FaultySystem.h"
#include "support/FixedClock.h"
#include "support/Language.h"
#include "support/TempFolder.h"
#include "support/TestSystem.h"
#include "steps/hooks/CodexWiring.h"
#include "steps/hooks/ConfigDocument.h"
#include "steps/hooks/HookTable.h"
#include "steps/hooks/HooksStep.h"
#include "steps/hooks/SettingsWiring.h"
#include "steps/hooks/Unwiring.h"

namespace morlune::test {

using nlohmann::json;

// The moment every backup in these tests is stamped with, 2024-03-05T06:07:08.9Z, and the stamp
// it gives: the fraction must not show.
inline constexpr std::chrono::system_clock::time_point fixedMoment{
    std::chrono::milliseconds(1709618828900)};
inline constexpr const char* fixedStamp = "2024-03-05T06-07-08Z";

// A sandboxed install into a fresh folder whose path holds a space, a quote and non-ASCII.
class WiringTest : public testing::Test {
  protected:
    TempFolder temp;
    TestSystem machine{temp.path()};
    FaultySystem faults{machine};
    FixedClock system{faults, fixedMoment};
    StepContext context{InstallPaths{temp / "Applications", temp / "home", true}, system};

    fs::path home() const { return temp / "home"; }
    fs::path payloadHooks() const {
        return temp / "Resources" / "Morlune.app" / "Contents" / "Resources" / "hooks";
    }
    // Puts these scripts into the payload app, mode 0644; the status script records its
    // arguments in "ran-with" beside wherever it was copied to.
    void layOutPayload(const std::vector<std::string>& scripts);
};

// The same, for the tests that check texts, in each language.
class BilingualWiringTest : public WiringTest, public InBothLanguages {};

// Keeps `path` immutable (chattr +i) while it lives, which stops root too.
class Immutable {
  public:
    explicit Immutable(fs::path path);
    ~Immutable();
    Immutable(const Immutable&) = delete;
    Immutable& operator=(const Immutable&) = delete;
    bool held() const { return held_; }

  private:
    fs::path path_;
    bool held_;
};

// Runs `work` in a forked child and hands back what it returned, so that a case may give up
// root or set resource limits without touching the test process. "child failed" when the child
// did not finish.
std::string runInChild(const std::function<std::string()>& work);

// In a child: become the unprivileged user "nobody" (65534).
void becomeNobody();
inline constexpr uid_t nobody = 65534;

}  // namespace morlune::test
