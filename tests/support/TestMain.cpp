// Tests read English texts unless they ask for another language (support/Language.h), whatever
// the locale of the machine that runs them.
#include <gtest/gtest.h>
#include <stdlib.h>

int main(int argc, char** argv) {
    for (const char* name : {"LANGUAGE", "LC_ALL", "LC_MESSAGES"}) unsetenv(name);
    setenv("LANG", "C.UTF-8", 1);
    // Window pieces are drawn without a display.
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
