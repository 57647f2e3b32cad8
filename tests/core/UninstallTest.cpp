/*
 * Runs the uninstall against real files in temporary folders and compares the resulting file
 * trees, reports and tool calls. One test goes through a full install first and expects the user's
 * data back; others lay down single remnants by hand, so each kind of trace is found without the
 * rest. The remaining tests cover an empty machine, paths outside a sandbox and files that refuse
 * to go. Tests that compare localized labels run in both languages; those that don't run once.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <nlohmann/json.hpp>
#include <set>

#include "steps/app/AppIdentity.h"
#include "core/InstallerCore.h"
#include "support/Language.h"
#include "support/RequiresRoot.h"
#include "support/TempFolder.h"
#include "support/TestSystem.h"

namespace morlune::test {
namespace {

using nlohmann::json;

// Gives each test an engine's inputs without building the engine, so a test can lay out files, or
// choose other paths, before it creates its own InstallerCore. Both target folders exist from the
// start, because some tests compare whole trees before and after.
class Uninstall : public testing::Test {
  protected:
    Uninstall() {
        system.resources = MORLUNE_RESOURCES;  // the payload the build carries
        fs::create_directories(paths.applications);
        fs::create_directories(paths.home);
    }
    fs::path home(const fs::path& relative) const { return paths.home / relative; }

    // The order of these members matters: the system and the paths are built from the folder,
    // which must therefore come first and is removed last.
    TempFolder temp;
    TestSystem system{temp.path()};
    InstallPaths paths{temp / "sbx" / "Applications", temp / "sbx" / "home", true};
};

// Adds the language parameter to the same fixture, so that only tests comparing localized texts
// are repeated.
class BilingualUninstall : public Uninstall, public InBothLanguages {};

TEST_P(BilingualUninstall, RoundTripKeepsEverythingOfTheUser) {
    const json userEntry = {{"type", "command"}, {"command", "notify-send done"}};
    // Holds what a careless rewrite would damage: a fraction, a negative number, null, non-ASCII
    // text and keys unrelated to hooks. The Stop group mixes the user's entry with an old one that
    // mentions the product; only the latter may be missing at the end.
    const json settings = {
        {"model", "opus"},
        {"permissions", {{"allow", {"Bash(ls:*)"}}}},
        {"numbers", {1, 2.5, -3, nullptr, "ü 中文"}},
        {"hooks",
         {{"Stop",
           {{{"matcher", "*"},
             {"hooks", {userEntry, {{"type", "command"}, {"command", "old morlune hook"}}}}}}},
          {"FileChanged", {{{"hooks", {userEntry}}}}}}}};
    writeFile(home(".claude/settings.json"), settings.dump(2));
    // Nothing here belongs to the product, so the Codex table must come back equal in value,
    // including the unrelated key x.
    const json codex = {{"hooks", {{"Stop", {{{"hooks", {userEntry}}}}}}}, {"x", 1}};
    writeFile(home(".codex/hooks.json"), codex.dump(2));
    const json otherExtension = {{"identifier", {{"id", "acme.tool"}}},
                                 {"version", "2.0.0"},
                                 {"relativeLocation", "acme.tool-2.0.0"}};
    writeFile(home(".vscode/extensions/extensions.json"), json::array({otherExtension}).dump());
    writeFile(home(".vscode/extensions/acme.tool-2.0.0/package.json"), "{}");
    // This editor has an extension folder but no index. The install creates one and the uninstall
    // leaves it behind, which is why the expected tree lists an extensions.json here that was
    // never written by the test.
    writeFile(home(".cursor/extensions/acme.tool-2.0.0/package.json"), "{}");
    writeFile(home(".claude/hooks/my-hook.sh"), "echo mine");

    InstallerCore core(paths, system);
    // Stops at the first failed step, with its reason, so that a broken install isn't mistaken for
    // a broken uninstall.
    for (const auto& result : core.install([](InstallStep) {}).steps())
        ASSERT_TRUE(result.ok) << result.detail;

    EXPECT_EQ((std::vector<std::string>{"App", localized("hook 与状态文件", "hook & state files"),
                                        localized("settings.json 接线", "settings.json wiring"),
                                        localized("Codex 接线", "Codex wiring"),
                                        localized("编辑器扩展", "editor extension")}),
              shown(core.uninstall().removed));

    json expectedSettings = settings;
    // Of the two entries in the Stop group only the user's remains. The group itself, with its
    // matcher, and the FileChanged hooks must be as they were.
    expectedSettings["hooks"]["Stop"][0]["hooks"] = json::array({userEntry});
    // Compared as parsed values, since the rewrite may change the layout of the text but not what
    // it says.
    EXPECT_EQ(expectedSettings, json::parse(readFile(home(".claude/settings.json"))));
    EXPECT_EQ(codex, json::parse(readFile(home(".codex/hooks.json"))));
    EXPECT_EQ(json::array({otherExtension}),
              json::parse(readFile(home(".vscode/extensions/extensions.json"))));
    // The whole home folder is compared, so any script, state folder or companion extension left
    // behind fails the test. Folders appear with "/" as their value, files with their contents;
    // the four JSON files are blanked because their values were compared above.
    EXPECT_EQ((std::map<std::string, std::string>{
                  {".claude", "/"},
                  {".claude/hooks", "/"},
                  {".claude/hooks/my-hook.sh", "echo mine"},
                  {".claude/settings.json", ""},
                  {".codex", "/"},
                  {".codex/hooks.json", ""},
                  {".cursor", "/"},
                  {".cursor/extensions", "/"},
                  {".cursor/extensions/acme.tool-2.0.0", "/"},
                  {".cursor/extensions/acme.tool-2.0.0/package.json", "{}"},
                  {".cursor/extensions/extensions.json", ""},
                  {".vscode", "/"},
                  {".vscode/extensions", "/"},
                  {".vscode/extensions/acme.tool-2.0.0", "/"},
                  {".vscode/extensions/acme.tool-2.0.0/package.json", "{}"},
                  {".vscode/extensions/extensions.json", ""}}),
              [&] {
                  auto tree = treeOf(paths.home);
                  // The install dropped an entry that only mentions the product, so the file
                  // as it was went aside first.
                  const auto backup = std::find_if(tree.begin(), tree.end(), [](const auto& item) {
                      return item.first.starts_with(".claude/settings.json.bak-");
                  });
                  // The backup's name has a suffix that can't be predicted, so it is found by
                  // prefix, checked and taken out of the tree before the comparison. The guard
                  // below is needed because erasing the end iterator is undefined.
                  EXPECT_NE(tree.end(), backup);
                  if (backup != tree.end()) {
                      EXPECT_EQ(settings, json::parse(backup->second));
                      tree.erase(backup);
                  }
                  for (const char* json :
                       {".claude/settings.json", ".codex/hooks.json",
                        ".cursor/extensions/extensions.json", ".vscode/extensions/extensions.json"})
                      tree[json] = "";  // compared as values above
                  return tree;
              }());
    // The bundle must be gone, but the applications folder itself stays.
    EXPECT_TRUE(fs::is_empty(paths.applications));
}

// No install comes before these: each case writes just the files of one remnant, so an uninstall
// that relied on finding a complete installation would miss it. The report must name that item and
// no other.
TEST_P(BilingualUninstall, EachItemByItself) {
    // The command runs the product's status script with an argument, which marks the entry as the
    // product's own.
    const std::string own =
        R"({"hooks":{"Stop":[{"hooks":[{"type":"command","command":"~/.claude/hooks/morlune-status.sh done"}]}]}})";
    // A hook of the user's that also sits under Stop and also ends in "done", so neither the event
    // nor the argument may be enough to claim an entry.
    const std::string mine = R"({"hooks":{"Stop":[{"hooks":[{"command":"say done"}]}]}})";
    struct Case {
        const char* name;
        std::map<std::string, std::string> files;  // home-relative, or "apps/..." for bundles
        std::vector<std::string> expected;
        // Paths that must have vanished and paths that must survive; a path in neither list is not
        // checked. A hooks folder stays even when its only file goes. Of the extension folders,
        // morlune.focus-0.1.0 goes, while morlune.focus, with no version after the name, is not
        // taken for an installed copy and stays.
        std::vector<std::string> gone, kept;
    } cases[] = {
        {"only the predecessor app",
         {{"apps/QuillHaven.app/Contents/Info.plist", "x"}},
         {"App"},
         {"apps/QuillHaven.app"},
         {}},
        {"a copy a killed install left",
         {{"apps/.Morlune.app.replaced/Contents/Info.plist", "x"}},
         {"App"},
         {"apps/.Morlune.app.replaced"},
         {}},
        {"one hook file",
         {{".claude/hooks/quillhaven-usage.py", "x"}},
         {localized("hook 与状态文件", "hook & state files")},
         {".claude/hooks/quillhaven-usage.py"},
         {".claude/hooks"}},
        {"the status hook's recorder",
         {{".claude/hooks/morlune-status-recorder", "x"}},
         {localized("hook 与状态文件", "hook & state files")},
         {".claude/hooks/morlune-status-recorder"},
         {".claude/hooks"}},
        {"one state folder",
         {{".claude/quillhaven/s.json", "x"}},
         {localized("hook 与状态文件", "hook & state files")},
         {".claude/quillhaven"},
         {}},
        {"settings with the user's hooks only",
         {{".claude/settings.json", mine}},
         {},
         {},
         {".claude/settings.json"}},
        {"settings wiring",
         {{".claude/settings.json", own}},
         {localized("settings.json 接线", "settings.json wiring")},
         {},
         {".claude/settings.json"}},
        {"codex script, table without own entries",
         {{".codex/hooks/morlune-status.sh", "x"}, {".codex/hooks.json", mine}},
         {localized("Codex 接线", "Codex wiring")},
         {".codex/hooks/morlune-status.sh"},
         {".codex/hooks"}},
        {"codex recorder, table without own entries",
         {{".codex/hooks/morlune-status-recorder", "x"}, {".codex/hooks.json", mine}},
         {localized("Codex 接线", "Codex wiring")},
         {".codex/hooks/morlune-status-recorder"},
         {".codex/hooks"}},
        {"codex table only",
         {{".codex/hooks.json", own}},
         {localized("Codex 接线", "Codex wiring")},
         {},
         {}},
        {"extension folders of both identifiers",
         {{".cursor/extensions/morlune.focus-0.1.0/package.json", "{}"},
          {".vscode/extensions/quillhaven.focus-0.0.3/package.json", "{}"},
          {".vscode/extensions/morlune.focus/package.json", "{}"}},
         {localized("编辑器扩展", "editor extension")},
         {".cursor/extensions/morlune.focus-0.1.0", ".vscode/extensions/quillhaven.focus-0.0.3"},
         {".vscode/extensions/morlune.focus"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A folder per case, so remnants of one case can't turn up in the report of the next. The
        // system is still the fixture's.
        TempFolder folder;
        InstallPaths sandbox{folder / "apps", folder / "home", true};
        // "apps/QuillHaven.app" resolves beside the home folder, and ".claude/settings.json"
        // inside it, so one list can describe both places.
        auto at = [&](const std::string& relative) {
            return relative.starts_with("apps/") ? folder / relative : sandbox.home / relative;
        };
        for (const auto& [relative, content] : c.files) writeFile(at(relative), content);
        const auto before = treeOf(folder.path());

        InstallerCore core(sandbox, system);
        const Uninstalled uninstalled = core.uninstall();
        // Compared as a whole list, so an extra item reported is as much a failure as a missing
        // one.
        EXPECT_EQ(c.expected, shown(uninstalled.removed));
        EXPECT_TRUE(uninstalled.failed.empty());
        for (const auto& relative : c.gone) EXPECT_FALSE(fs::exists(at(relative))) << relative;
        for (const auto& relative : c.kept) EXPECT_TRUE(fs::exists(at(relative))) << relative;
        // When nothing is reported removed, nothing may have changed anywhere, down to the bytes
        // of the user's settings.
        if (c.expected.empty()) {
            EXPECT_EQ(before, treeOf(folder.path()));
        }
    }
}

// An uninstall with nothing to do must leave no trace: no new folders, no backup, no rewritten
// index and no outside tool run. The index is written with a space after its bracket, which
// parsing and dumping would drop, so even a rewrite with equal values would show.
TEST_F(Uninstall, NothingInstalledCreatesNothing) {
    writeFile(home(".vscode/extensions/extensions.json"),
              "[ {\"identifier\": {\"id\": \"a.b\"}} ]");
    const auto before = treeOf(temp.path());
    InstallerCore core(paths, system);
    const Uninstalled uninstalled = core.uninstall();
    EXPECT_TRUE(uninstalled.removed.empty());
    EXPECT_TRUE(uninstalled.failed.empty());
    // An index without our entries stays byte for byte.
    EXPECT_EQ(before, treeOf(temp.path()));
    EXPECT_TRUE(system.toolRuns.empty());
}

// Uses paths laid out as a real machine's, because the reset of identifiers is expected here,
// whereas the sandboxed test above expects no tool runs at all.
TEST_F(Uninstall, ResetsEachIdentifierOnceOutsideASandbox) {
    const MachineLocations machine = machineIn(temp.path());
    const InstallPaths real{
        .applications = machine.applications, .home = system.homeFolder, .machine = machine};
    makeBundle(real.installedApp(), "com.example.morlune");
    // Sits at the predecessor's path but carries an unrelated identifier: the path decides that
    // the bundle is removed, the identifier decides whether it is reset.
    makeBundle(real.legacyApp(), "org.example.quillhaven");  // not one of ours: no reset
    InstallerCore core(real, system);
    // Two bundles are removed, yet the report names the item once.
    EXPECT_EQ(std::vector<std::string>{"App"}, shown(core.uninstall().removed));

    std::multiset<std::string> resets;
    // Takes the third element of each recorded run, the identifier; a shorter run throws and fails
    // the test. A multiset keeps duplicates, so resetting the same identifier twice fails. The two
    // expected are the build's own identifier and the one found in the installed bundle.
    for (const auto& run : system.runsOf("tccutil")) resets.insert(run.at(2));
    EXPECT_EQ((std::multiset<std::string>{appBundleIdentifier(), "com.example.morlune"}), resets);
}

// One failure must not stop the rest. A file in the app and the settings file are made immutable,
// while the hook script between them in the order of removal can still go. The report must keep
// the two outcomes apart, and give path and reason for each failure.
TEST_P(BilingualUninstall, WhatCouldNotBeRemovedIsReportedAsSuchAndTheRestGoesOn) {
    // Making files immutable takes root privileges on Linux, and the flag then holds even against
    // root, which plain permissions would not.
    MORLUNE_REQUIRES_ROOT();
    makeBundle(paths.installedApp(), "com.example.morlune");
    // Lies deep inside the bundle, so the reported path must be that of the file that refused, not
    // of the bundle.
    const fs::path stuck = paths.installedApp() / "Contents" / "Info.plist";
    writeFile(home(".claude/hooks/morlune-status.sh"), "x");
    const std::string settings =
        R"({"hooks":{"Stop":[{"hooks":[{"command":"~/.claude/hooks/morlune-status.sh done"}]}]}})";
    writeFile(home(".claude/settings.json"), settings);
    ASSERT_TRUE(setImmutable(stuck, true));
    ASSERT_TRUE(setImmutable(home(".claude/settings.json"), true));
    InstallerCore core(paths, system);
    // Records the callback's steps, to show that later steps are still announced after the app
    // step has failed.
    std::vector<InstallStep> announced;
    const Uninstalled uninstalled =
        core.uninstall([&announced](InstallStep step) { announced.push_back(step); });
    // Cleared before any check, because the temporary folder can't be deleted while its files are
    // immutable.
    setImmutable(stuck, false);
    setImmutable(home(".claude/settings.json"), false);

    // The hook script and the settings wiring belong to the same step, yet the script still goes
    // and is reported although the wiring failed.
    EXPECT_EQ(std::vector<std::string>{localized("hook 与状态文件", "hook & state files")},
              shown(uninstalled.removed));
    EXPECT_EQ(
        (std::vector<std::string>{localized("App（", "App (") +
                                      (paths.installedApp() / "Contents" / "Info.plist").string() +
                                      ": Operation not permitted" + localized("）", ")"),
                                  localized("settings.json 接线（", "settings.json wiring (") +
                                      home(".claude/settings.json").string() +
                                      ": Operation not permitted" + localized("）", ")")}),
        shown(uninstalled.failed));
    // The steps of what stays, among all three announced in order.
    EXPECT_EQ((std::vector<InstallStep>{InstallStep::app, InstallStep::hooks}), uninstalled.left());
    // All the steps are announced, even extensions, for which there was nothing to remove.
    EXPECT_EQ(std::vector<InstallStep>(std::begin(allInstallSteps), std::end(allInstallSteps)),
              announced);
    EXPECT_TRUE(fs::exists(stuck));
    // The settings must hold their exact old bytes: a failed rewrite may not leave a partial file.
    EXPECT_EQ(settings, readFile(home(".claude/settings.json")));
    EXPECT_FALSE(fs::exists(home(".claude/hooks/morlune-status.sh")));
}

MORLUNE_IN_BOTH_LANGUAGES(BilingualUninstall);

}  // namespace
}  // namespace morlune::test
