#include <cstdio>
#include <iostream>

#include "app/HeadlessRun.h"
#include "app/RunMode.h"

int main() {
    using namespace morlune;
    const Environment environment = System::real().environment();
    switch (chooseRunMode(environment)) {
        case RunMode::headless: {
            InstallerCore core;
            const int status = runHeadless(core, environment, std::cout);
            std::cout.flush();
            return status;
        }
        case RunMode::layoutReport:
        case RunMode::window:
            std::fputs("morlune-installer: this build has no window yet\n", stderr);
            return 2;
    }
    return 2;
}
