/*
 * Runs HooksStep::install() as a whole and checks both the files it leaves and the sentence it
 * shows. The scripts are copied into ~/.claude/hooks before settings.json or Codex is wired, so a
 * broken package or a failed copy ends the step with neither touched. Once the copy is done the
 * two wirings are independent: a failure in one does not keep the other from happening. Only the
 * settings side decides result.ok, while the detail joins both notes.
 */
#include <functional>

#include "WiringFixture.h"
#include "support/Language.h"
#include "support/RequiresRoot.h"

namespace morlune::test {
namespace {

const std::string settingsWired = "Wired into ~/.claude/settings.json";

// Joins the wiring fixture with the language parameter, so the expected sentences built by
// localized() follow the language of the current run.
class HookScriptsTest : public WiringTest, public InBothLanguages {
  protected:
    fs::path hooksDir() const { return home() / ".claude" / "hooks"; }
    fs::path settings() const { return home() / ".claude" / "settings.json"; }
    // Only the fixed start of the message; the reason behind it comes from the system and differs
    // by case.
    std::string writeFailure() const {
        return localized("写入 ~/.claude/hooks 失败：", "Writing ~/.claude/hooks failed: ");
    }
};

TEST_P(HookScriptsTest, BrokenPackageTouchesNothing) {
    const struct Case {
        const char* name;
        std::function<void()> arrange;
    } cases[] = {
        {"no app in the resources", [] {}},
        {"app without hook scripts",
         [&] { fs::create_directories(temp / "Resources" / "Morlune.app" / "Contents"); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(temp / "Resources");
        fs::remove_all(home());
        // With a Codex folder present, the step would have something to wire if it got that far.
        fs::create_directories(home() / ".codex");
        c.arrange();

        const HooksResult result = HooksStep(context).install();

        EXPECT_EQ(InstallStep::hooks, result.step);
        EXPECT_FALSE(result.ok);
        EXPECT_EQ(
            localized("安装包损坏：找不到 hook 脚本", "Broken package: hook scripts are missing"),
            shown(result.detail));
        // Here absent is the outcome of a part that was not reached. The empty note tells it apart
        // from a real search without a find, which says that no Codex was found.
        EXPECT_EQ(CodexOutcome::absent, result.codex.outcome);
        EXPECT_EQ("", shown(result.codex.note));
        // Not even ~/.claude may appear: the package is checked before anything is created in the
        // home folder.
        EXPECT_EQ(std::vector<std::string>{".codex"}, namesIn(home()));
        EXPECT_EQ(std::vector<std::string>{}, namesIn(home() / ".codex"));
    }
    if (!runsAsRoot()) GTEST_SKIP() << "the cases that require root were left out";
}

TEST_P(HookScriptsTest, AllWellWithoutCodex) {
    const std::vector<std::string> payload{"morlune-status-recorder", "morlune-status.sh",
                                           "morlune-usage.py"};
    layOutPayload(payload);
    // An older copy must give way to the packaged script, and end up executable like the newly
    // added ones.
    writeFile(hooksDir() / "morlune-status.sh", "an older copy");

    const HooksResult result = HooksStep(context).install();

    // The listing must equal the payload exactly, which also rules out temporary files left by the
    // replacement.
    EXPECT_EQ(payload, namesIn(hooksDir()));
    for (const auto& name : payload) {
        SCOPED_TRACE(name);
        EXPECT_EQ(readFile(payloadHooks() / name), readFile(hooksDir() / name));
        EXPECT_EQ(fs::perms(0755), modeOf(hooksDir() / name));
    }
    EXPECT_TRUE(result.ok);
    // Leaving out Codex is a normal result and does not mark the whole step as skipped.
    EXPECT_FALSE(result.skipped);
    EXPECT_EQ(CodexOutcome::absent, result.codex.outcome);
    EXPECT_EQ(localized("未检测到 Codex，已跳过", "No Codex found — skipped"),
              shown(result.codex.note));
    EXPECT_EQ(localized("已接线 ~/.claude/settings.json；未检测到 Codex，已跳过",
                        settingsWired + "; No Codex found — skipped"),
              shown(result.detail));
    EXPECT_EQ(7u, json::parse(readFile(settings()))["hooks"].size());
}

// A payload that lacks some scripts is not a broken package: what is there gets copied. Codex
// wiring does need the missing script, so it reports a failure of its own while result.ok stays
// true.
TEST_P(HookScriptsTest, ScriptMissingFromPayloadIsSkipped) {
    layOutPayload({"morlune-usage.py"});
    fs::create_directories(home() / ".codex");

    const HooksResult result = HooksStep(context).install();

    EXPECT_EQ(std::vector<std::string>{"morlune-usage.py"}, namesIn(hooksDir()));
    EXPECT_TRUE(result.ok);
    EXPECT_EQ(CodexOutcome::failed, result.codex.outcome);
    const std::string codexNote =
        localized("安装包损坏：找不到 hook 脚本，Codex 未接线",
                  "Broken package: hook script missing — Codex not wired");
    EXPECT_EQ(codexNote, shown(result.codex.note));
    EXPECT_EQ(localized("已接线 ~/.claude/settings.json；", settingsWired + "; ") + codexNote,
              shown(result.detail));
}

TEST_P(HookScriptsTest, WriteFailureStopsBeforeAnyWiring) {
    const struct Case {
        const char* name;
        std::function<void()> arrange;
        // Runs right after install(), ahead of the expectations shared by all cases, and undoes
        // what the case locked.
        std::function<void()> check;
        bool rootOnly;
    } cases[] = {
        {"hooks folder is a file", [&] { writeFile(hooksDir(), "x"); },
         [&] { EXPECT_EQ("x", readFile(hooksDir())); }, false},
        // The status script goes first; the usage script then cannot be replaced.
        {"second script locked",
         [&] {
             writeFile(hooksDir() / "morlune-usage.py", "locked");
             ASSERT_TRUE(setImmutable(hooksDir() / "morlune-usage.py", true));
         },
         [&] {
             // The flag has to go before the loop moves on, because an immutable file would make
             // the next remove_all(home()) fail.
             setImmutable(hooksDir() / "morlune-usage.py", false);
             EXPECT_EQ(readFile(payloadHooks() / "morlune-status.sh"),
                       readFile(hooksDir() / "morlune-status.sh"));
             EXPECT_EQ("locked", readFile(hooksDir() / "morlune-usage.py"));
         },
         true},
        // The wired command keeps running the old script: it is replaced, never deleted first.
        {"disk full while replacing the status script",
         [&] {
             writeFile(hooksDir() / "morlune-status.sh", "old script");
             // Makes the first replacement fail as if the disk were full, at the moment the new
             // script should take the old one's place.
             faults.fail(FaultySystem::Operation::replaceFile, 1, ENOSPC);
         },
         [&] {
             EXPECT_EQ("old script", readFile(hooksDir() / "morlune-status.sh"));
             // A single name in the folder shows that the new content was not left behind under a
             // temporary name.
             EXPECT_EQ(std::vector<std::string>{"morlune-status.sh"}, namesIn(hooksDir()));
         },
         false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.rootOnly && !runsAsRoot()) continue;
        fs::remove_all(home());
        layOutPayload({"morlune-status.sh", "morlune-usage.py"});
        fs::create_directories(home() / ".codex");
        c.arrange();

        const HooksResult result = HooksStep(context).install();
        c.check();

        EXPECT_FALSE(result.ok);
        EXPECT_TRUE(shown(result.detail).starts_with(writeFailure())) << shown(result.detail);
        // Strictly longer than the prefix, so a reason must follow it; its wording is left open.
        EXPECT_GT(shown(result.detail).size(), writeFailure().size());
        EXPECT_EQ(CodexOutcome::absent, result.codex.outcome);
        EXPECT_EQ("", shown(result.codex.note));
        // Wiring comes after copying, so that settings.json does not come to name scripts that
        // failed to arrive.
        EXPECT_FALSE(fs::exists(settings()));
        EXPECT_EQ(std::vector<std::string>{}, namesIn(home() / ".codex"));
    }
}

TEST_P(HookScriptsTest, SettingsFailureDecidesAloneWhileCodexIsWired) {
    layOutPayload({"morlune-status.sh", "morlune-usage.py"});
    fs::create_directories(settings());  // a folder where the file belongs
    fs::create_directories(home() / ".codex");

    const HooksResult result = HooksStep(context).install();

    EXPECT_FALSE(result.ok);
    EXPECT_EQ(CodexOutcome::wired, result.codex.outcome);
    // The detail is the failure, a separator and the Codex note. The system's reason in the middle
    // is not fixed, so only the start and the end are compared.
    EXPECT_TRUE(
        shown(result.detail)
            .starts_with(localized("写入 settings.json 失败：", "Writing settings.json failed: ")))
        << shown(result.detail);
    EXPECT_TRUE(shown(result.detail).ends_with(localized("；", "; ") + shown(result.codex.note)))
        << shown(result.detail);
    EXPECT_EQ(localized("已接线 ~/.codex/hooks.json，还需在 Codex 里跑一次 /hooks 批准",
                        "Wired into ~/.codex/hooks.json — run /hooks in Codex to approve it"),
              shown(result.codex.note));
}

// Parameterized tests run only once their suite is instantiated.
MORLUNE_IN_BOTH_LANGUAGES(HookScriptsTest);

}  // namespace
}  // namespace morlune::test
