/*
 * Checks reading an app bundle's identifier and launching its program, on real files and processes
 * instead of a simulated system. Identifiers are read from XML and binary property lists and from
 * several kinds of unusable bundle. The launch test starts a shell script that writes down its own
 * surroundings, then compares these with the test process; the last test provokes launch errors.
 */
#include <gtest/gtest.h>
#include <plist/plist.h>
#include <unistd.h>

#include <cstdlib>
#include <sstream>

#include "domain/Bundle.h"
#include "support/Eventually.h"
#include "support/RealSystem.h"
#include "support/TempFolder.h"

namespace morlune::test {
namespace {

System& real = test::realSystem();

TEST(Bundle, BundleIdentifiers) {
    TempFolder temp;
    makeBundle(temp / "Xml.app", "com.example.morlune");
    makeBundle(temp / "NoId.app", "");
    writeFile(temp / "File.app", "plain file");
    writeFile(temp / "Broken.app" / "Contents" / "Info.plist", "<plist><dict><key>");

    plist_t dict = plist_new_dict();
    // The dictionary takes ownership of the new string, so freeing the dictionary later frees
    // both. The buffer from plist_to_bin is separate and is freed by itself.
    plist_dict_set_item(dict, "CFBundleIdentifier", plist_new_string("com.example.binary"));
    char* bytes = nullptr;
    uint32_t length = 0;
    plist_to_bin(dict, &bytes, &length);
    // The length is passed along because a binary property list contains zero bytes, at which a
    // plain C string would end.
    writeFile(temp / "Bin.app" / "Contents" / "Info.plist", std::string(bytes, length));
    free(bytes);
    plist_free(dict);

    EXPECT_EQ("com.example.morlune", bundleIdentifier(real, temp / "Xml.app"));
    EXPECT_EQ("com.example.binary", bundleIdentifier(real, temp / "Bin.app"));
    // No identifier, a file in place of a folder, a cut-off property list and no bundle at all
    // give the same answer: none, without an error.
    for (const char* none : {"NoId.app", "File.app", "Broken.app", "Missing.app"}) {
        SCOPED_TRACE(none);
        EXPECT_EQ(std::nullopt, bundleIdentifier(real, temp / none));
    }
}

TEST(Bundle, LaunchesAnAppDetachedInASessionOfItsOwn) {
    TempFolder temp;
    const fs::path bundle = temp / "Morlune.app";
    makeBundle(bundle, "com.example.morlune", "morlune");
    // The script writes to another name and renames it to this one when done, so once this file
    // exists it is complete. Fields 4 and 6 of the stat line are the parent and the session.
    const fs::path report = bundle / "Contents" / "MacOS" / "launched";
    // The app writes down its parent, its session and two variables as it starts.
    writeFile(bundle / "Contents" / "MacOS" / "morlune",
              "#!/bin/sh\nhere=$(dirname \"$0\")\n"
              "{ cut -d' ' -f4,6 /proc/$$/stat; echo \"$HOME\"; echo \"$PATH\"; } > "
              "\"$here/report\" && mv \"$here/report\" \"$here/launched\"\n");
    fs::permissions(bundle / "Contents" / "MacOS" / "morlune", fs::perms(0755));
    const auto variable = [](const char* name) {
        const char* value = getenv(name);
        return std::string(value ? value : "");
    };
    const std::string ownHome = variable("HOME");

    ASSERT_TRUE(launchBundle(real, bundle, {{"HOME", "/sandbox/home"}}).ok());
    // The launch returns without waiting for the program, so the test has to wait for its report.
    ASSERT_TRUE(eventually([&] { return fs::exists(report); }));
    std::istringstream launched(readFile(report));
    pid_t parent = 0, session = 0;
    std::string home, path;
    ASSERT_TRUE(launched >> parent >> session >> home >> path) << readFile(report);
    EXPECT_NE(::getpid(), parent) << "nobody's child, so it outlives the installer";
    EXPECT_NE(::getsid(0), session);
    EXPECT_EQ("/sandbox/home", home);
    EXPECT_EQ(variable("PATH"), path) << "the rest of the environment goes with it";
    EXPECT_EQ(ownHome, variable("HOME")) << "the installer's own environment stays";
}

TEST(Bundle, LaunchFailuresSayWhy) {
    TempFolder temp;
    // The bundle names a program that is not there, hence ENOENT.
    makeBundle(temp / "NoProgram.app", "com.example.morlune", "morlune");
    const Status missing = launchBundle(real, temp / "NoProgram.app", {});
    EXPECT_EQ(ENOENT, missing.osError());
    EXPECT_NE(std::string::npos, missing.description().find("NoProgram.app"));

    writeFile(temp / "NotRunnable.app" / "Contents" / "MacOS" / "morlune", "plain text");
    makeBundle(temp / "NotRunnable.app", "com.example.morlune", "morlune");
    // The program exists but has no execute permission, so the reason differs from a missing one.
    EXPECT_EQ(EACCES, launchBundle(real, temp / "NotRunnable.app", {}).osError());

    EXPECT_FALSE(launchBundle(real, temp / "Nothing.app", {}).ok());
}

}  // namespace
}  // namespace morlune::test
