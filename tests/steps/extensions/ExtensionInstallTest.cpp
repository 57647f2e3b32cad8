/*
 * Runs the whole extensions step in a sandbox: a payload in the resources folder is installed into
 * the editors whose folders exist in the home, and the result, the copies and the index are
 * checked. The tests arrange folders, call box.install and compare trees. Failures come from
 * FaultySystem, which makes a chosen call of an operation fail, and from killAfter, which cuts a
 * run short after a number of disk changes. Reinstall prepares the state for the replacement
 * tests: one finished install, then a different payload, and only after that the faults.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <nlohmann/json.hpp>

#include "steps/extensions/Sandbox.h"
#include "support/Language.h"

namespace morlune::test {
namespace {

using nlohmann::json;

const std::string manifest = R"({"name": "focus", "version": "1.2.3"})";
const std::string script = "exports.activate = () => {};\n";

// May be called again on the same sandbox to put another manifest in place; Reinstall changes the
// version that way.
void layOutPayload(Sandbox& box, const std::string& packageJson = manifest) {
    writeFile(box.payload() / "package.json", packageJson);
    writeFile(box.payload() / "extension.js", script);
    // Only the two files the editors load belong in the editor's folder.
    writeFile(box.payload() / "README.md", "focus\n");
}

// An editor counts as present when its folder exists in the home, so a bare folder is enough.
void makeEditors(Sandbox& box, std::initializer_list<const char*> folders) {
    for (const char* folder : folders) fs::create_directories(box.home() / folder);
}

// A detail with the test's own folder written as "$TMP", so that tables can spell it out.
std::string withoutTemp(std::string detail, const Sandbox& box) {
    const std::string temp = box.temp.path().string();
    // Searches from the start after each replacement; this ends because "$TMP" does not contain
    // the path it replaces.
    for (auto at = detail.find(temp); at != std::string::npos; at = detail.find(temp))
        detail.replace(at, temp.size(), "$TMP");
    return detail;
}

class ExtensionStepResults : public BilingualTest {};
MORLUNE_IN_BOTH_LANGUAGES(ExtensionStepResults);

TEST_P(ExtensionStepResults, InEveryCase) {
    // The table is built inside the test body, so that localized picks the text for the language
    // of the current run. The detail is compared in full, including the order of the editors and
    // the system's error text.
    struct Case {
        const char* name;
        std::function<void(Sandbox&)> arrange;
        bool ok;
        bool skipped;
        std::vector<std::string> editors;
        std::string detail;
        bool touchesNothing = false;
    } cases[] = {
        {"no resources folder",
         [](Sandbox& box) {
             // An editor is present, so the failure can come only from the missing resources and
             // not from having nowhere to install.
             makeEditors(box, {".vscode"});
             box.machine.resources.reset();
         },
         false,
         false,
         {},
         localized("安装包损坏：找不到扩展文件", "Broken package: extension files are missing"),
         true},
        {"no extension in the resources",
         [](Sandbox& box) {
             makeEditors(box, {".vscode", ".cursor"});
             // The resources folder exists but holds only the app, which must give the same
             // message as having no resources folder.
             fs::create_directories(*box.machine.resources / "Morlune.app");
         },
         false,
         false,
         {},
         localized("安装包损坏：找不到扩展文件", "Broken package: extension files are missing"),
         true},
        {"no editor",
         [](Sandbox& box) {
             layOutPayload(box);
             // A folder in the home that belongs to no editor. Finding none is a success that is
             // marked as skipped.
             fs::create_directories(box.home() / ".config");
         },
         true,
         true,
         {},
         localized("没检测到 VS Code / Cursor / Windsurf，已跳过",
                   "No VS Code / Cursor / Windsurf found — skipped"),
         true},
        {"every present editor failed",
         [](Sandbox& box) {
             layOutPayload(box);
             fs::remove(box.payload() / "extension.js");
             // Made in the opposite order to the message, which follows the installer's own list
             // of editors. Both fail, but the detail gives one reason.
             makeEditors(box, {".windsurf", ".vscode"});
         },
         false,
         false,
         {},
         localized("装入 VS Code、Windsurf 失败，跳转落点高亮不会出现：",
                   "Could not install into VS Code, Windsurf — jump highlights won't appear: ") +
             "$TMP/Resources/vscode-extension/extension.js: No such file or directory"},
        {"one installed",
         [](Sandbox& box) {
             layOutPayload(box);
             makeEditors(box, {".cursor"});
         },
         true,
         false,
         {"Cursor"},
         localized("已装入 Cursor，重载窗口后生效", "Installed into Cursor — reload the window")},
        {"two installed, one a plain file",
         [](Sandbox& box) {
             layOutPayload(box);
             makeEditors(box, {".cursor", ".vscode"});
             // The name exists, so the editor is reported as failed rather than passed over as
             // absent.
             writeFile(box.home() / ".windsurf", "not a folder");
         },
         true,
         false,
         {"VS Code", "Cursor"},
         localized("已装入 VS Code、Cursor，重载窗口后生效；Windsurf 失败：",
                   "Installed into VS Code, Cursor — reload the window; failed for Windsurf: ") +
             "$TMP/home/.windsurf/extensions: Not a directory"},
        {"index refused",
         [](Sandbox& box) {
             layOutPayload(box);
             makeEditors(box, {".windsurf"});
             // Also creates the .vscode folder, which makes VS Code present. Its index is an
             // object and is refused, while Windsurf still makes the step succeed.
             writeFile(box.home() / ".vscode" / "extensions" / "extensions.json", "{}");
         },
         true,
         false,
         {"Windsurf"},
         localized("已装入 Windsurf，重载窗口后生效；VS Code 失败：$TMP/home/.vscode/extensions/"
                   "extensions.json：不是扩展列表",
                   "Installed into Windsurf — reload the window; failed for VS Code: "
                   "$TMP/home/.vscode/extensions/extensions.json: not a list of extensions")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Sandbox box;
        // Made before arranging, because some rows add nothing to the home and treeOf still needs
        // a folder to walk.
        fs::create_directories(box.home());
        c.arrange(box);
        // Taken after arranging, so that a difference can come only from the install.
        const auto before = treeOf(box.home());

        const ExtensionsResult result = box.install();

        EXPECT_EQ(InstallStep::extensions, result.step);
        EXPECT_EQ(c.ok, result.ok);
        EXPECT_EQ(c.skipped, result.skipped);
        EXPECT_EQ(c.editors, result.editors);
        EXPECT_EQ(c.detail, withoutTemp(shown(result.detail), box));
        if (c.touchesNothing) {
            EXPECT_EQ(before, treeOf(box.home()));
        }
    }
}

TEST(ExtensionStep, ACopyFailingInTheSecondEditorSparesTheOthers) {
    Sandbox box;
    layOutPayload(box);
    makeEditors(box, {".vscode", ".cursor", ".windsurf"});
    // Two copies an editor: the third is Cursor's manifest.
    box.faults.fail(FaultySystem::Operation::copy, 3, ENOSPC);
    const ExtensionsResult result = box.install();
    // One editor that worked is enough for the step to succeed; the failed one appears in the
    // detail.
    EXPECT_TRUE(result.ok);
    EXPECT_EQ((std::vector<std::string>{"VS Code", "Windsurf"}), result.editors);
    EXPECT_EQ(
        "Installed into VS Code, Windsurf — reload the window; failed for Cursor: "
        "$TMP/home/.cursor/extensions/morlune.focus-1.2.3/package.json: "
        "No space left on device",
        withoutTemp(shown(result.detail), box));
    // The folder begun for the copy is gone again, and no index was made for an editor that got no
    // extension.
    EXPECT_TRUE(namesIn(box.home() / ".cursor" / "extensions").empty());
    // Windsurf comes after Cursor, so its index shows that the run went on past the failure.
    EXPECT_TRUE(fs::exists(box.home() / ".windsurf" / "extensions" / "extensions.json"));
}

TEST(ExtensionStep, PutsTheTwoFilesInEveryEditorAndListsThem) {
    Sandbox box;
    layOutPayload(box);
    makeEditors(box, {".vscode", ".cursor", ".windsurf"});
    const json other = {{"identifier", {{"id", "someone.other"}}}, {"version", "2.0.0"}};
    // Cursor alone starts with an index, written with indentation; the other two editors must get
    // a new one.
    writeFile(box.home() / ".cursor" / "extensions" / "extensions.json",
              json::array({other}).dump(2));

    const ExtensionsResult result = box.install();

    EXPECT_EQ((std::vector<std::string>{"VS Code", "Cursor", "Windsurf"}), result.editors);
    for (const auto& editor : editors()) {
        SCOPED_TRACE(editor.displayName);
        const fs::path extensions = box.home() / editor.folder / "extensions";
        const fs::path destination = extensions / "morlune.focus-1.2.3";
        EXPECT_EQ((std::vector<std::string>{"extensions.json", "morlune.focus-1.2.3"}),
                  namesIn(extensions));
        // The payload also holds README.md, which must not arrive here.
        EXPECT_EQ((std::vector<std::string>{"extension.js", "package.json"}), namesIn(destination));
        EXPECT_EQ(manifest, readFile(destination / "package.json"));
        EXPECT_EQ(script, readFile(destination / "extension.js"));
        json expected = json::array();
        if (editor.folder == ".cursor") expected.push_back(other);
        expected.push_back(
            {{"identifier", {{"id", "morlune.focus"}}},
             {"version", "1.2.3"},
             {"location", {{"$mid", 1}, {"path", destination.string()}, {"scheme", "file"}}},
             {"relativeLocation", "morlune.focus-1.2.3"}});
        EXPECT_EQ(expected.dump(), json::parse(readFile(extensions / "extensions.json")).dump());
    }

    // A second install replaces its own copies and leaves the same tree.
    const auto first = treeOf(box.home());
    ASSERT_TRUE(box.install().ok);
    EXPECT_EQ(first, treeOf(box.home()));
}

TEST(ExtensionStep, RemovesEveryOldCopyAndNothingElse) {
    Sandbox box;
    layOutPayload(box);
    const fs::path extensions = box.home() / ".cursor" / "extensions";
    writeFile(extensions / "morlune.focus-0.0.5" / "extension.js", "old");
    writeFile(extensions / "quillhaven.focus-0.9.0" / "extension.js", "predecessor");
    // The version being installed already has a folder with a file the payload lacks. The folder
    // must be replaced, not filled up, or stale.js would stay.
    writeFile(extensions / "morlune.focus-1.2.3" / "stale.js", "left from this version");
    // Neither this name, which has no version, nor the next, which merely starts with the same
    // letters, may be taken for an old copy.
    writeFile(extensions / "morlune.focus" / "package.json", "not ours");
    writeFile(extensions / "morlune.focused-1.0.0" / "package.json", "not ours");
    writeFile(extensions / "someone.other-2.0.0" / "package.json", "not ours");
    // A link that looks like an old copy goes, but not what it points to.
    writeFile(box.temp / "elsewhere" / "keep.txt", "keep");
    // Following the link while deleting would empty the folder outside the editor; the last check
    // reads a file there.
    fs::create_directory_symlink(box.temp / "elsewhere", extensions / "morlune.focus-0.0.4");

    ASSERT_TRUE(box.install().ok);

    EXPECT_EQ((std::vector<std::string>{"extensions.json", "morlune.focus", "morlune.focus-1.2.3",
                                        "morlune.focused-1.0.0", "someone.other-2.0.0"}),
              namesIn(extensions));
    EXPECT_EQ((std::vector<std::string>{"extension.js", "package.json"}),
              namesIn(extensions / "morlune.focus-1.2.3"));
    EXPECT_EQ("not ours", readFile(extensions / "morlune.focus" / "package.json"));
    EXPECT_EQ("keep", readFile(box.temp / "elsewhere" / "keep.txt"));
}

TEST(ExtensionStep, VersionFromThePayloadManifest) {
    struct Case {
        const char* name;
        std::string packageJson;
        // None means that the manifest gives no usable version and the installer falls back to
        // 0.0.8.
        std::optional<std::string> version;
    } cases[] = {
        {"string", manifest, "1.2.3"},
        {"kept as written", R"({"version": " 2.0.0-beta "})", " 2.0.0-beta "},
        {"not JSON", "version: 1.2.3", std::nullopt},
        {"empty", "", std::nullopt},
        {"not an object", R"(["1.2.3"])", std::nullopt},
        {"no version", R"({"name": "focus"})", std::nullopt},
        {"a number", R"({"version": 1.2})", std::nullopt},
        {"null", R"({"version": null})", std::nullopt},
        {"not UTF-8", "{\"version\": \"1.\xff\"}", std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Sandbox box;
        // The script is valid in every row, so the manifest alone decides the outcome.
        writeFile(box.payload() / "extension.js", "// focus\n");
        writeFile(box.payload() / "package.json", c.packageJson);
        makeEditors(box, {".vscode"});
        // A manifest without a usable version does not fail the install; it changes only the name
        // of the folder.
        ASSERT_TRUE(box.install().ok);
        EXPECT_TRUE(fs::is_directory(box.home() / ".vscode" / "extensions" /
                                     ("morlune.focus-" + c.version.value_or("0.0.8"))));
    }

    // The fallback has to reach the index as well as the folder name, or the entry would not match
    // the copy it points to.
    Sandbox box;
    layOutPayload(box, R"({"name": "focus"})");
    makeEditors(box, {".windsurf"});
    const fs::path extensions = box.home() / ".windsurf" / "extensions";
    ASSERT_TRUE(box.install().ok);
    EXPECT_EQ((std::vector<std::string>{"extension.js", "package.json"}),
              namesIn(extensions / "morlune.focus-0.0.8"));
    EXPECT_EQ("0.0.8", json::parse(readFile(extensions / "extensions.json"))[0]["version"]);
}

TEST(ExtensionStep, PayloadWithoutScriptLeavesNothingOfItAndTheIndexAlone) {
    Sandbox box;
    layOutPayload(box);
    fs::remove(box.payload() / "extension.js");
    makeEditors(box, {".vscode"});
    const std::string cursorIndex = R"([{"identifier":{"id":"someone.other"}}])";
    // Cursor already has an index and VS Code has no extensions folder at all, so the failure is
    // checked from both starting points.
    writeFile(box.home() / ".cursor" / "extensions" / "extensions.json", cursorIndex);

    EXPECT_FALSE(box.install().ok);

    EXPECT_TRUE(namesIn(box.home() / ".vscode" / "extensions").empty());
    EXPECT_EQ(std::vector<std::string>{"extensions.json"},
              namesIn(box.home() / ".cursor" / "extensions"));
    // Compared as text: the index must not be rewritten when no copy was put in place.
    EXPECT_EQ(cursorIndex, readFile(box.home() / ".cursor" / "extensions" / "extensions.json"));
}

// VS Code with version 1.2.3 of the extension beside an extension of the user's, and a payload
// of `version` to install over it.
struct Reinstall {
    Reinstall(const std::string& version, bool noSwapInOneStep, bool oldCopyLeftAside) {
        layOutPayload(box);
        makeEditors(box, {".vscode"});
        writeFile(extensions / "extensions.json", R"([{"identifier":{"id":"someone.other"}}])");
        // A fatal assertion cannot be used in a constructor, so a failure here is recorded and the
        // construction goes on.
        EXPECT_TRUE(box.install().ok);
        // Taken before the old copy is set aside, so it shows the copy under its proper name. A
        // failing run that starts with the copy aside must therefore also put it back to match.
        before = treeOf(extensions);
        // As a run killed in the middle of its swap leaves it.
        if (oldCopyLeftAside)
            fs::rename(extensions / "morlune.focus-1.2.3",
                       extensions / ".morlune.focus-1.2.3.replaced");
        layOutPayload(box, R"({"version": ")" + version + "\"}");
        // Differs from the first script, so that a test can tell which copy it is looking at.
        writeFile(box.payload() / "extension.js", "// the new one\n");
        // Set after the first install. From here on, each exchange reports that it is not
        // supported, and the installer has to do the swap in several steps.
        if (noSwapInOneStep) box.faults.failAlways(FaultySystem::Operation::exchange, ENOTSUP);
    }

    // Must stay ahead of extensions, whose initial value is taken from it.
    Sandbox box;
    fs::path extensions = box.home() / ".vscode" / "extensions";
    std::map<std::string, std::string> before;
};

// A reinstall that fails at any point of the replacement leaves the old copy whole and listed
// and nothing of the new one, and says why.
TEST(ExtensionStep, AFailedReinstallLeavesTheOldCopyListedAndWhole) {
    using Op = FaultySystem::Operation;
    // The fault hits the nth call of the operation. For example, copy 2 fails on the second of the
    // two payload files, when the new folder is already half filled.
    const struct Case {
        const char* name;
        std::string version;
        Op operation;
        int nth;
        int error;
        bool noSwapInOneStep = false;
        bool oldCopyLeftAside = false;
    } cases[] = {
        {"first file", "1.2.3", Op::copy, 1, ENOSPC},
        {"second file", "1.2.3", Op::copy, 2, ENOSPC},
        {"new folder", "1.2.3", Op::makeFolder, 2, ENOSPC},
        {"swap", "1.2.3", Op::exchange, 1, EIO},
        {"second file, old copy left aside", "1.2.3", Op::copy, 2, ENOSPC, false, true},
        {"second file of a newer version", "1.3.0", Op::copy, 2, ENOSPC},
        {"newer version in place", "1.3.0", Op::move, 1, EIO},
        // The same version needs no new index: it already lists the copy where it is.
        {"index of a newer version", "1.3.0", Op::writeFile, 1, ENOSPC},
        {"index of a newer version, no swap in one step", "1.3.0", Op::writeFile, 1, ENOSPC, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The constructor has finished its own install by the time the fault is set, so the fault
        // strikes the reinstall.
        Reinstall reinstall(c.version, c.noSwapInOneStep, c.oldCopyLeftAside);
        reinstall.box.faults.fail(c.operation, c.nth, c.error);

        const StepResult result = reinstall.box.install();

        EXPECT_FALSE(result.ok);
        // The reason shown must be the error that was injected, not one from the clean-up that
        // followed it.
        EXPECT_TRUE(shown(result.detail).ends_with(std::strerror(c.error))) << shown(result.detail);
        // One comparison covers the old copy, the index and any leftovers, since it takes in names
        // and contents alike.
        EXPECT_EQ(reinstall.before, treeOf(reinstall.extensions));
    }
}

TEST(ExtensionStep, AReinstallSwapsTheNewCopyIn) {
    const struct Case {
        const char* name;
        std::string version;
        bool noSwapInOneStep;
        bool oldCopyLeftAside;
    } cases[] = {
        {"same version", "1.2.3", false, false},
        {"same version, no swap in one step", "1.2.3", true, false},
        {"same version, old copy left aside", "1.2.3", false, true},
        {"newer version", "1.3.0", false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Reinstall reinstall(c.version, c.noSwapInOneStep, c.oldCopyLeftAside);

        ASSERT_TRUE(reinstall.box.install().ok);

        const fs::path& extensions = reinstall.extensions;
        const std::string copy = "morlune.focus-" + c.version;
        // Neither the old version nor a copy set aside under a hidden name may remain.
        EXPECT_EQ((std::vector<std::string>{"extensions.json", copy}), namesIn(extensions));
        EXPECT_EQ("// the new one\n", readFile(extensions / copy / "extension.js"));
        const json listed = json::parse(readFile(extensions / "extensions.json"));
        // Our entry is appended after the user's extension, so it is the last one.
        EXPECT_EQ(c.version, listed.back()["version"]);
    }
}

// Killed after any change it makes to the disk, a reinstall leaves an index whose entry of ours
// names a whole copy, and the next run finishes the job. Where the file system cannot swap in one
// step, the listed copy waits whole beside its place for a moment, and the next run puts it back.
TEST(ExtensionStep, AKilledReinstallLeavesTheIndexListingAWholeCopy) {
    // A newer version goes to a place of its own: there is nothing to swap with.
    const std::pair<std::string, bool> runs[] = {
        {"1.2.3", false}, {"1.2.3", true}, {"1.3.0", false}};
    for (const auto& [version, noSwapInOneStep] : runs) {
        // A first run without interruption counts the changes, so that the loop below tries each
        // point without a fixed number that would go stale.
        int changes = 0;
        {
            Reinstall whole(version, noSwapInOneStep, false);
            // The install in the constructor has already made changes; subtracting them leaves
            // those of the reinstall.
            const int before = whole.box.system.changes();
            ASSERT_TRUE(whole.box.install().ok);
            changes = whole.box.system.changes() - before;
        }
        // Stops short of the full count, since a run allowed all its changes would finish and
        // throw nothing. With five changes, it would be cut after 0, 1, 2, 3 and 4.
        for (int killedAfter = 0; killedAfter < changes; ++killedAfter) {
            SCOPED_TRACE(version + (noSwapInOneStep ? ", no swap in one step" : "") +
                         ", killed after " + std::to_string(killedAfter));
            Reinstall reinstall(version, noSwapInOneStep, false);
            reinstall.box.system.killAfter(killedAfter);
            EXPECT_THROW((void)reinstall.box.install(), Killed);

            const fs::path& extensions = reinstall.extensions;
            const json listed = json::parse(readFile(extensions / "extensions.json"));
            // The user's extension comes first and ours second. There must be exactly one entry of
            // ours at whatever point the run ended.
            ASSERT_EQ(2u, listed.size());
            // Read from the index, not worked out from the version: before the index is replaced,
            // a run to 1.3.0 still lists the 1.2.3 copy, and that is the one that must be whole.
            fs::path copy = listed[1]["location"]["path"].get<std::string>();
            // For morlune.focus-1.2.3 this gives .morlune.focus-1.2.3.replaced, where the old copy
            // waits between the steps of the swap. With a swap in one step there is no such
            // moment, so a missing copy is then a failure.
            if (noSwapInOneStep && !fs::exists(copy))
                copy = extensions / ("." + copy.filename().string() + ".replaced");
            EXPECT_EQ((std::vector<std::string>{"extension.js", "package.json"}), namesIn(copy));

            // A count of -1 switches the interruption off, and the same sandbox is used again, so
            // the next run starts from what the killed one left.
            reinstall.box.system.killAfter(-1);
            ASSERT_TRUE(reinstall.box.install().ok);
            // Copies set aside, half-made folders and the older version must all be gone after a
            // single further run.
            EXPECT_EQ((std::vector<std::string>{"extensions.json", "morlune.focus-" + version}),
                      namesIn(extensions));
        }
    }
}

}  // namespace
}  // namespace morlune::test
