/*
 * Runs the editor extension's install step in a sandboxed home folder and checks its result and
 * the files it leaves. A test lays out a payload, creates the folders that make editors count as
 * present, calls install and then looks at three things: the reported outcome, the copied folder
 * named after id and version, and the editor's extensions.json. Together they pin down that
 * editors succeed or fail independently, that a copy precedes its index entry, and that other
 * extensions survive.
 */
#include <gtest/gtest.h>

#include <functional>
#include <nlohmann/json.hpp>

#include "engine/Lang.h"
#include "extension/Sandbox.h"
#include "support/Language.h"

namespace morlune::test {
namespace {

using nlohmann::json;

// The version here decides the folder name morlune.focus-1.2.3 that later tests look for.
const std::string manifest = R"({"name": "focus", "version": "1.2.3"})";
const std::string script = "exports.activate = () => {};\n";

// Takes the manifest as a parameter so that a test can change the version without rebuilding the
// rest of the payload.
void layOutPayload(Sandbox& box, const std::string& packageJson = manifest) {
    writeFile(box.payload() / "package.json", packageJson);
    writeFile(box.payload() / "extension.js", script);
    // Only the two files the editors load belong in the editor's folder.
    writeFile(box.payload() / "README.md", "focus\n");
}

// An editor counts as installed when its folder exists in the home folder, so an empty one is
// enough.
void makeEditors(Sandbox& box, std::initializer_list<const char*> folders) {
    for (const char* folder : folders) fs::create_directories(box.home() / folder);
}

class ExtensionStepResults : public BilingualTest {};
MORLUNE_IN_BOTH_LANGUAGES(ExtensionStepResults);

// Runs once per language, with L picking the expected wording. The step is ok as soon as one
// editor succeeded, fails when all present editors failed or the package is broken, and is both ok
// and skipped when there is no editor.
TEST_P(ExtensionStepResults, InEveryCase) {
    struct Case {
        const char* name;
        std::function<void(Sandbox&)> arrange;
        bool ok;
        bool skipped;
        std::vector<std::string> editors;
        std::string detail;
        // Set where the step must give up before writing: the home folder is then compared before
        // and after.
        bool touchesNothing = false;
    } cases[] = {
        {"no resources folder",
         [](Sandbox& box) {
             makeEditors(box, {".vscode"});
             // An editor is present here, so the failure can only come from the missing resources,
             // which are checked before anything is written.
             box.system.resources.reset();
         },
         false,
         false,
         {},
         L("安装包损坏：找不到扩展文件", "Broken package: extension files are missing"),
         true},
        {"no extension in the resources",
         [](Sandbox& box) {
             makeEditors(box, {".vscode", ".cursor"});
             fs::create_directories(*box.system.resources / "Morlune.app");
         },
         false,
         false,
         {},
         L("安装包损坏：找不到扩展文件", "Broken package: extension files are missing"),
         true},
        {"no editor",
         [](Sandbox& box) {
             // The payload is complete and the home folder is not empty, but .config belongs to no
             // known editor.
             layOutPayload(box);
             fs::create_directories(box.home() / ".config");
         },
         true,
         true,
         {},
         L("没检测到 VS Code / Cursor / Windsurf，已跳过",
           "No VS Code / Cursor / Windsurf found — skipped"),
         true},
        {"every present editor failed",
         [](Sandbox& box) {
             layOutPayload(box);
             // With the payload folder still there, the package passes the first check and the
             // failure comes up in each editor instead. That is why the message differs from the
             // broken package above.
             fs::remove(box.payload() / "extension.js");
             // Created in the opposite order to the message: names follow the installer's fixed
             // editor order, not that of the folders.
             makeEditors(box, {".windsurf", ".vscode"});
         },
         false,
         false,
         {},
         L("装入 VS Code、Windsurf 失败，跳转落点高亮不会出现",
           "Could not install into VS Code, Windsurf — jump highlights won't appear")},
        {"one installed",
         [](Sandbox& box) {
             layOutPayload(box);
             makeEditors(box, {".cursor"});
         },
         true,
         false,
         {"Cursor"},
         L("已装入 Cursor，重载窗口后生效", "Installed into Cursor — reload the window")},
        {"two installed, one a plain file",
         [](Sandbox& box) {
             layOutPayload(box);
             makeEditors(box, {".cursor", ".vscode"});
             // A plain file with an editor's name is reported as a failure rather than taken for
             // an absent editor.
             writeFile(box.home() / ".windsurf", "not a folder");
         },
         true,
         false,
         {"VS Code", "Cursor"},
         L("已装入 VS Code、Cursor，重载窗口后生效；Windsurf 失败",
           "Installed into VS Code, Cursor — reload the window; failed for Windsurf")},
        {"index refused",
         [](Sandbox& box) {
             layOutPayload(box);
             makeEditors(box, {".windsurf"});
             // Valid JSON, but an object where the index has to be a list. The step refuses it and
             // counts VS Code as failed, while Windsurf goes ahead.
             writeFile(box.home() / ".vscode" / "extensions" / "extensions.json", "{}");
         },
         true,
         false,
         {"Windsurf"},
         L("已装入 Windsurf，重载窗口后生效；VS Code 失败",
           "Installed into Windsurf — reload the window; failed for VS Code")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Sandbox box;
        fs::create_directories(box.home());
        c.arrange(box);
        // Taken after the case is arranged, so that only the step's own changes would show.
        const auto before = treeOf(box.home());

        const StepResult result = box.install();

        EXPECT_EQ(InstallStep::extensions, result.step);
        EXPECT_EQ(c.ok, result.ok);
        EXPECT_EQ(c.skipped, result.skipped);
        EXPECT_EQ(c.editors, result.editors);
        EXPECT_EQ(c.detail, result.detail);
        // The Codex fields belong to another step and must keep their defaults here.
        EXPECT_EQ(CodexOutcome::absent, result.codex);
        EXPECT_EQ("", result.codexNote);
        if (c.touchesNothing) {
            EXPECT_EQ(before, treeOf(box.home()));
        }
    }
}

// A full disk in the middle of the list must not end the loop: the editor after Cursor is still
// served, and the step stays ok because two of three succeeded.
TEST(ExtensionStep, ACopyFailingInTheSecondEditorSparesTheOthers) {
    Sandbox box;
    layOutPayload(box);
    makeEditors(box, {".vscode", ".cursor", ".windsurf"});
    // Two copies an editor: the third is Cursor's manifest.
    box.system.fail(FaultySystem::Operation::copy, 3, ENOSPC);
    const StepResult result = box.install();
    EXPECT_TRUE(result.ok);
    EXPECT_EQ((std::vector<std::string>{"VS Code", "Windsurf"}), result.editors);
    EXPECT_EQ("Installed into VS Code, Windsurf — reload the window; failed for Cursor",
              result.detail);
    // The index is written only after both copies, so a failed copy leaves no entry pointing to an
    // incomplete folder.
    EXPECT_FALSE(fs::exists(box.home() / ".cursor" / "extensions" / "extensions.json"));
    EXPECT_TRUE(fs::exists(box.home() / ".windsurf" / "extensions" / "extensions.json"));
}

TEST(ExtensionStep, PutsTheTwoFilesInEveryEditorAndListsThem) {
    Sandbox box;
    layOutPayload(box);
    makeEditors(box, {".vscode", ".cursor", ".windsurf"});
    // Another extension already listed in Cursor's index. It has to stay, ahead of the new entry.
    const json other = {{"identifier", {{"id", "someone.other"}}}, {"version", "2.0.0"}};
    writeFile(box.home() / ".cursor" / "extensions" / "extensions.json",
              json::array({other}).dump(2));

    const StepResult result = box.install();

    EXPECT_EQ((std::vector<std::string>{"VS Code", "Cursor", "Windsurf"}), result.editors);
    for (const auto& editor : editors()) {
        SCOPED_TRACE(editor.displayName);
        const fs::path extensions = box.home() / editor.folder / "extensions";
        const fs::path destination = extensions / "morlune.focus-1.2.3";
        // The exact listing also shows that no temporary file stays behind next to the index.
        EXPECT_EQ((std::vector<std::string>{"extensions.json", "morlune.focus-1.2.3"}),
                  namesIn(extensions));
        EXPECT_EQ((std::vector<std::string>{"extension.js", "package.json"}), namesIn(destination));
        EXPECT_EQ(manifest, readFile(destination / "package.json"));
        EXPECT_EQ(script, readFile(destination / "extension.js"));
        json expected = json::array();
        if (editor.folder == ".cursor") expected.push_back(other);
        // The location holds the absolute path and relativeLocation just the folder name; both
        // must name the folder checked above.
        expected.push_back(
            {{"identifier", {{"id", "morlune.focus"}}},
             {"version", "1.2.3"},
             {"location", {{"$mid", 1}, {"path", destination.string()}, {"scheme", "file"}}},
             {"relativeLocation", "morlune.focus-1.2.3"}});
        // Parsing and dumping again evens out spacing and key order, so only the content and the
        // order of the entries count.
        EXPECT_EQ(expected.dump(), json::parse(readFile(extensions / "extensions.json")).dump());
    }

    // A second install replaces its own copies and leaves the same tree.
    const auto first = treeOf(box.home());
    // Comparing whole trees shows that the index entry is replaced, not added a second time.
    ASSERT_TRUE(box.install().ok);
    EXPECT_EQ(first, treeOf(box.home()));
}

// Old copies are recognised by folder name: a known id, a hyphen, then a version. The folders
// below lie on both sides of that rule.
TEST(ExtensionStep, RemovesEveryOldCopyAndNothingElse) {
    Sandbox box;
    layOutPayload(box);
    const fs::path extensions = box.home() / ".cursor" / "extensions";
    writeFile(extensions / "morlune.focus-0.0.5" / "extension.js", "old");
    // The predecessor's id counts as an old copy as well.
    writeFile(extensions / "quillhaven.focus-0.9.0" / "extension.js", "predecessor");
    // Same version as the payload: the folder has to be replaced, not merged into, or stale.js
    // would survive beside the new files.
    writeFile(extensions / "morlune.focus-1.2.3" / "stale.js", "left from this version");
    // No hyphen and version after the id, so this one stays.
    writeFile(extensions / "morlune.focus" / "package.json", "not ours");
    // Shares the first letters only. A match on the bare id without its hyphen would delete it.
    writeFile(extensions / "morlune.focused-1.0.0" / "package.json", "not ours");
    writeFile(extensions / "someone.other-2.0.0" / "package.json", "not ours");
    // A link that looks like an old copy goes, but not what it points to.
    writeFile(box.temp / "elsewhere" / "keep.txt", "keep");
    fs::create_directory_symlink(box.temp / "elsewhere", extensions / "morlune.focus-0.0.4");

    ASSERT_TRUE(box.install().ok);

    // The two old versions and the link are gone, and the index is new, since this editor had none
    // before.
    EXPECT_EQ((std::vector<std::string>{"extensions.json", "morlune.focus", "morlune.focus-1.2.3",
                                        "morlune.focused-1.0.0", "someone.other-2.0.0"}),
              namesIn(extensions));
    EXPECT_EQ((std::vector<std::string>{"extension.js", "package.json"}),
              namesIn(extensions / "morlune.focus-1.2.3"));
    EXPECT_EQ("not ours", readFile(extensions / "morlune.focus" / "package.json"));
    EXPECT_EQ("keep", readFile(box.temp / "elsewhere" / "keep.txt"));
}

// The version is used exactly as written, spaces included, when the manifest is a JSON object
// holding it as a string. Everything else, from a missing file to invalid UTF-8, falls back to
// 0.0.8.
TEST(ExtensionStep, VersionFromThePayloadManifest) {
    struct Case {
        const char* name;
        // No value means that the file is not written at all, unlike the empty text, which gives
        // an empty file.
        std::optional<std::string> packageJson;
        // No value stands for the fallback version.
        std::optional<std::string> version;
    } cases[] = {
        {"string", manifest, "1.2.3"},
        {"kept as written", R"({"version": " 2.0.0-beta "})", " 2.0.0-beta "},
        {"no file", std::nullopt, std::nullopt},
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
        // The script is there in each case, so the manifest is the only thing that varies.
        writeFile(box.payload() / "extension.js", "// focus\n");
        if (c.packageJson) writeFile(box.payload() / "package.json", *c.packageJson);
        makeEditors(box, {".vscode"});
        (void)box.install();
        // The copy is named after the version, even where a missing manifest stops it.
        EXPECT_TRUE(fs::is_directory(box.home() / ".vscode" / "extensions" /
                                     ("morlune.focus-" + c.version.value_or("0.0.8"))));
    }

    // A manifest that is readable but names no version still installs completely, and the fallback
    // has to reach both the folder name and the index.
    Sandbox box;
    layOutPayload(box, R"({"name": "focus"})");
    makeEditors(box, {".windsurf"});
    const fs::path extensions = box.home() / ".windsurf" / "extensions";
    ASSERT_TRUE(box.install().ok);
    EXPECT_EQ((std::vector<std::string>{"extension.js", "package.json"}),
              namesIn(extensions / "morlune.focus-0.0.8"));
    EXPECT_EQ("0.0.8", json::parse(readFile(extensions / "extensions.json"))[0]["version"]);
}

// The manifest is copied first and the script second, so a missing script stops each editor
// halfway. The partial folder stays, but no index mentions it.
TEST(ExtensionStep, PayloadWithoutScriptLeavesTheManifestAndTheIndexAlone) {
    Sandbox box;
    layOutPayload(box);
    fs::remove(box.payload() / "extension.js");
    makeEditors(box, {".vscode"});
    const std::string cursorIndex = R"([{"identifier":{"id":"someone.other"}}])";
    // Also creates the .cursor folder, which is why makeEditors lists only VS Code.
    writeFile(box.home() / ".cursor" / "extensions" / "extensions.json", cursorIndex);

    EXPECT_FALSE(box.install().ok);

    for (const char* editor : {".vscode", ".cursor"}) {
        SCOPED_TRACE(editor);
        EXPECT_EQ(std::vector<std::string>{"package.json"},
                  namesIn(box.home() / editor / "extensions" / "morlune.focus-1.2.3"));
    }
    // An index that did not exist is not created, and the existing one below keeps its exact text.
    EXPECT_FALSE(fs::exists(box.home() / ".vscode" / "extensions" / "extensions.json"));
    EXPECT_EQ(cursorIndex, readFile(box.home() / ".cursor" / "extensions" / "extensions.json"));
}

}  // namespace
}  // namespace morlune::test
