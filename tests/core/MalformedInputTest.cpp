// Every file of the checked-in corpus, as a user's settings.json, Codex hooks.json and editor
// index, through a whole install and uninstall: nothing crashes, nothing of the user's leaves a
// file without a backup holding it, and each report says what happened to the file.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "core/InstallerCore.h"
#include "domain/Json.h"
#include "support/HookEntries.h"
#include "support/Language.h"
#include "support/TempFolder.h"
#include "support/TestSystem.h"
#include "steps/hooks/CodexWiring.h"
#include "steps/hooks/SettingsWiring.h"

namespace morlune::test {
namespace {

using nlohmann::json;

// The build supplies the corpus root as a macro; the tests name the sub-folders by kind, such as
// "settings" or "extensions".
const fs::path corpus = MORLUNE_CORPUS;

// Directory iteration comes in no set order, so the paths are sorted to make every run visit the
// samples in the same sequence. A kind whose folder is missing makes the iterator throw, which
// fails the test instead of quietly skipping that kind.
std::vector<fs::path> corpusFiles(const std::vector<std::string>& kinds) {
    std::vector<fs::path> files;
    for (const auto& kind : kinds)
        for (const auto& entry : fs::directory_iterator(corpus / kind))
            files.push_back(entry.path());
    std::sort(files.begin(), files.end());
    return files;
}

// The contents of the backups beside `file`.
std::multiset<std::string> backupsOf(const fs::path& file) {
    // Contents rather than names are collected, because a caller asks whether some backup holds a
    // given text, not what that backup is called.
    std::multiset<std::string> backups;
    for (const auto& name : namesIn(file.parent_path()))
        if (name.starts_with(file.filename().string() + ".bak-"))
            backups.insert(readFile(file.parent_path() / name));
    return backups;
}

// `before` became `after`: either nothing but entries exactly ours left it, or a backup holds
// `before` whole.
void expectNothingLostWithoutBackup(const std::string& before, const fs::path& file,
                                    const std::set<std::string>& own) {
    const std::string after = readFile(file);
    // An untouched file has lost nothing, and an empty one had nothing to lose.
    if (after == before || before.empty()) return;
    // One backup with the exact old bytes settles it, however much the file itself changed.
    if (backupsOf(file).contains(before)) return;
    const auto old = parseJson(before), now = parseJson(after);
    // From here the file changed and no backup holds it. That is accepted only for an object that
    // writes back exactly, since otherwise the rewrite would also have altered formatting or
    // values. The assertions also guard the dereferences below; a failed one leaves this helper,
    // but the calling test carries on.
    ASSERT_TRUE(old && old->is_object() && writesBackExactly(before))
        << "rewritten without a backup: " << file;
    ASSERT_TRUE(now && now->is_object()) << file;
    EXPECT_FALSE(dropsMoreThanOwnEntries(*old, *now, own))
        << "lost without a backup: " << before << "\nnow: " << after;
}

// The index's elements that are not the companion extension's, in order.
json othersIn(const std::string& index) {
    const auto parsed = parseJson(index);
    // Null means the text is not an index at all, which callers tell apart from an empty array, an
    // index with no foreign elements.
    if (!parsed || !parsed->is_array()) return json();
    json others = json::array();
    for (const auto& element : *parsed) {
        // Malformed elements count as foreign. An element that is not an object, or whose
        // identifier is not one, gets a null id, which differs from both names below, so it is
        // kept and any loss of it shows up.
        const json id = element.is_object() && element.contains("identifier") &&
                                element["identifier"].is_object()
                            ? element["identifier"].value("id", json())
                            : json();
        if (id != "morlune.focus" && id != "quillhaven.focus") others.push_back(element);
    }
    return others;
}

// An engine over a fresh sandbox that installs the payload the build carries.
struct Sandbox {
    // Members are built in declaration order and destroyed in reverse: the folder comes first
    // because the system and the engine take their paths from it, and it goes last.
    Sandbox() { system.resources = MORLUNE_RESOURCES; }
    TempFolder temp;
    TestSystem system{temp.path()};
    InstallerCore core{InstallPaths{temp / "Applications", temp / "home", true}, system};
};

TEST(MalformedInput, ConfigFilesSurviveAnInstallAndAnUninstall) {
    for (const auto& sample : corpusFiles({"settings", "hooks"})) {
        SCOPED_TRACE(sample.filename().string());
        // A new sandbox for each sample, so a backup left by one sample can't excuse a loss in the
        // next.
        Sandbox box;
        InstallerCore& core = box.core;
        const std::string original = readFile(sample);
        const fs::path settings = core.paths.settings(), codex = core.paths.codexConfig();
        // Both files get the same bytes, so a sample of either kind is also tried in the place it
        // was not written for.
        writeFile(settings, original);
        writeFile(codex, original);

        const InstallReport report = core.install([](InstallStep) {});
        const HooksResult& hooks = report.hooks;
        // Success must show in the file as a Stop entry; failure must leave the original bytes. A
        // half-finished rewrite fails either way.
        if (hooks.ok) {
            const auto wired = parseJson(readFile(settings));
            ASSERT_TRUE(wired && wired->is_object());
            EXPECT_TRUE((*wired)["hooks"].contains("Stop")) << "reported wired, but is not";
        } else {
            EXPECT_EQ(original, readFile(settings)) << "failed, yet changed: " << hooks.detail;
        }
        // Codex has an outcome of its own, checked apart from the result for settings. Anything
        // but wired means its file must be unchanged.
        if (hooks.codex.outcome != CodexOutcome::wired) {
            EXPECT_EQ(original, readFile(codex));
        }
        expectNothingLostWithoutBackup(original, settings, settingsOwnCommands());
        expectNothingLostWithoutBackup(original, codex, codexOwnCommands(core.paths));

        // The uninstall is measured against what the install left, not against the original, so
        // these copies are taken between the two.
        const std::string installedSettings = readFile(settings);
        const std::string installedCodex = readFile(codex);
        const Uninstalled uninstalled = core.uninstall();
        const auto removed = shown(uninstalled.removed);
        const bool unwired =
            std::find(removed.begin(), removed.end(), "settings.json wiring") != removed.end();
        // Checked in both directions: a reported removal must have changed the file, and a changed
        // file must have been reported.
        EXPECT_EQ(unwired, readFile(settings) != installedSettings)
            << "the report and the file disagree";
        if (unwired) {
            EXPECT_EQ(0u, entriesRunning(parseJson(readFile(settings)).value_or(json()),
                                         settingsOwnCommands()));
        }
        // The user's own file given back whole loses nothing, whatever it holds.
        if (readFile(settings) != original)
            expectNothingLostWithoutBackup(installedSettings, settings, settingsOwnCommands());
        if (readFile(codex) != original)
            expectNothingLostWithoutBackup(installedCodex, codex, codexOwnCommands(core.paths));
    }
}

TEST(MalformedInput, EditorIndexesSurviveAnInstallAndAnUninstall) {
    // The settings samples are tried as indexes too, so the installer also meets JSON meant for
    // another purpose.
    for (const auto& sample : corpusFiles({"extensions", "settings"})) {
        SCOPED_TRACE(sample.filename().string());
        Sandbox box;
        InstallerCore& core = box.core;
        const std::string original = readFile(sample);
        const fs::path index = core.paths.home / ".vscode" / "extensions" / "extensions.json";
        writeFile(index, original);

        const ExtensionsResult extensions = core.install([](InstallStep) {}).extensions;
        // An editor in the result means its index was rewritten; with none listed, the index must
        // keep its bytes.
        const bool listed = !extensions.editors.empty();
        if (listed) {
            const json others = othersIn(original);
            // An empty original is exempt: it has no elements to compare, and the install may
            // start a new index there.
            if (!original.empty()) {
                ASSERT_FALSE(others.is_null()) << "an index that was not one was rewritten";
                EXPECT_EQ(others, othersIn(readFile(index)));
            }
        } else {
            EXPECT_EQ(original, readFile(index)) << "failed, yet changed";
        }

        const std::string installed = readFile(index);
        (void)core.uninstall();
        const std::string after = readFile(index);
        if (after != installed) {
            EXPECT_EQ(othersIn(installed), othersIn(after));
            // With the two companion identifiers filtered out nothing may change, so none of them
            // is left. An index of a.b and morlune.focus must end as just a.b.
            EXPECT_EQ(othersIn(after), parseJson(after).value_or(json()));
        }
    }
}

}  // namespace
}  // namespace morlune::test
