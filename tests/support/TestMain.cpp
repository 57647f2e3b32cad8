// Every test program runs once per language: `--lang=zh` or `--lang=en` sets the user's locale
// before anything reads it, since the language is decided once per process.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <string>

int main(int argc, char** argv) {
    for (int i = 1; i < argc; ++i) {
        const std::string argument = argv[i];
        if (!argument.starts_with("--lang=")) continue;
        for (const char* name : {"LANGUAGE", "LC_ALL", "LC_MESSAGES"}) unsetenv(name);
        setenv("LANG", argument == "--lang=zh" ? "zh_CN.UTF-8" : "C.UTF-8", 1);
    }
    // Window pieces are drawn without a display.
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
