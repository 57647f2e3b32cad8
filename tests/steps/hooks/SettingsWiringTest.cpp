#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>
#include <fstream>
#include <functional>

#include "WiringFixture.h"
#include "support/Language.h"
#include "support/RequiresRoot.h"

namespace morlune::test {
namespace {

const std::string writeFailed = "Writing settings.json failed: ";

std::string wiredNote() {
    return localized("已接线 ~/.claude/settings.json", "Wired into ~/.claude/settings.json");
}
std::string failurePrefix() {
    return localized("写入 settings.json 失败：", writeFailed);
}

class SettingsWiringTest : public WiringTest {
  protected:
    fs::path claude() const { return home() / ".claude"; }
    fs::path settings() const { return claude() / "settings.json"; }
    // What the user's settings hold besides hooks in most cases here.
    const std::string userSettings =
        R"({"model": "opus", "hooks": {"Stop": [{"hooks": [{"command": "say done"}]}]}})";

    // Every event of the table ends with the installer's group.
    void expectWired(const fs::path& file) {
        const json hooks = json::parse(readFile(file))["hooks"];
        for (const HookRow& row : claudeHookRows()) {
            const json entry = {{"type", "command"},
                                {"command", "~/.claude/hooks/morlune-status.sh " + row.arg}};
            EXPECT_EQ(json({{"hooks", {entry}}}), hooks[row.event].back()) << row.event;
        }
    }
};

class BilingualSettingsWiringTest : public SettingsWiringTest, public InBothLanguages {};

// However the rewrite fails, the user's file stays as it was, nothing is left beside it, and the
// step says why.
TEST_P(BilingualSettingsWiringTest, AFailedRewriteLeavesTheFileAsItWasAndSaysWhy) {
    // A write that stops half way (at the file size limit, which binds root as well) must not
    // leave the settings cut short.
    const std::string large = json({{"model", "opus"}, {"notes", std::string(8192, 'n')}}).dump();
    const struct Case {
        const char* name;
        std::string content;              // what the user's settings hold
        bool linked;                      // kept in a dotfiles folder and linked in
        std::function<void()> breakIt;    // faults of the system
        std::vector<fs::path> immutable;  // held immutable meanwhile, which stops root too
        bool sizeLimited;                 // wired where no file may grow beyond 4 KiB
        int osError;                      // the reason told, where the case decides it
    } cases[] = {
        {"disk full",
         userSettings,
         false,
         [&] { faults.fail(FaultySystem::Operation::writeFile, 1, ENOSPC); },
         {},
         false,
         ENOSPC},
        {"not readable",
         userSettings,
         false,
         [&] { faults.fail(FaultySystem::Operation::readFile, 1, EACCES); },
         {},
         false,
         EACCES},
        {"folder immutable", userSettings, false, [] {}, {claude()}, false, 0},
        {"file immutable", userSettings, false, [] {}, {settings()}, false, 0},
        {"write stopped half way", large, false, [] {}, {}, true, 0},
        // Were the backup impossible, rebuilding would lose the only copy of the user's file:
        // the link's folder takes no backup, while the file it points to could be rewritten.
        {"unparsable, and no backup possible",
         "{ mine, not json",
         true,
         [] {},
         {claude()},
         false,
         0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        if (!c.immutable.empty() && !runsAsRoot()) continue;
        fs::remove_all(claude());
        fs::remove_all(temp / "dotfiles");
        const fs::path file = c.linked ? temp / "dotfiles" / "claude.json" : settings();
        writeFile(file, c.content);
        if (c.linked) {
            fs::create_directories(claude());
            fs::create_symlink(file, settings());
        }
        c.breakIt();
        std::vector<std::unique_ptr<Immutable>> locks;
        for (const fs::path& path : c.immutable) {
            locks.push_back(std::make_unique<Immutable>(path));
            ASSERT_TRUE(locks.back()->held());
        }
        const auto attempt = [&] {
            const SettingsWiring wired = wireSettings(context);
            return (wired.ok ? "ok " : "failed ") + shown(wired.note);
        };
        const std::string answer = c.sizeLimited ? runInChild([&] {
            ::signal(SIGXFSZ, SIG_IGN);
            const rlimit limit{4096, 4096};
            ::setrlimit(RLIMIT_FSIZE, &limit);
            return attempt();
        })
                                                 : attempt();
        locks.clear();

        if (c.osError != 0) {
            EXPECT_EQ(
                "failed " + failurePrefix() + settings().string() + ": " + std::strerror(c.osError),
                answer);
        }
        EXPECT_TRUE(answer.starts_with("failed " + failurePrefix())) << answer;
        EXPECT_EQ(c.content, readFile(file));
        EXPECT_EQ(std::vector<std::string>{"settings.json"}, namesIn(claude()));
        if (c.linked) {
            EXPECT_EQ(std::vector<std::string>{"claude.json"}, namesIn(temp / "dotfiles"));
        }
    }
    if (!runsAsRoot()) GTEST_SKIP() << "the cases that require root were left out";
}

TEST_P(BilingualSettingsWiringTest, NoClaudeFolderAtAll) {
    const SettingsWiring first = wireSettings(context);
    EXPECT_TRUE(first.ok);
    EXPECT_EQ(wiredNote(), shown(first.note));
    const json written = json::parse(readFile(settings()));
    EXPECT_EQ(1u, written.size());
    EXPECT_EQ(7u, written["hooks"].size());
    expectWired(settings());

    const std::string once = readFile(settings());
    EXPECT_TRUE(wireSettings(context).ok);
    EXPECT_EQ(once, readFile(settings()));
}

TEST_F(SettingsWiringTest, KeepsEveryOtherKeyPrettyAndSorted) {
    writeFile(settings(),
              R"({"zeta": {"b": [1, 2.5, null], "a": "日本語 😀"}, "alpha": 9007199254740993,
        "hooks": {"Stop": [{"matcher": "*", "hooks": [{"command": "say done"},
                                                       {"command": "/old/morlune-status.sh done"}]}],
                  "Custom": [{"hooks": [{"command": "x"}]}]}})");

    ASSERT_TRUE(wireSettings(context).ok);

    const std::string text = readFile(settings());
    const json written = json::parse(text);
    EXPECT_EQ(9007199254740993, written["alpha"]);
    EXPECT_EQ(json::parse(R"({"b": [1, 2.5, null], "a": "日本語 😀"})"), written["zeta"]);
    EXPECT_EQ(json::parse(R"([{"hooks": [{"command": "x"}]}])"), written["hooks"]["Custom"]);
    EXPECT_EQ(json::parse(R"({"matcher": "*", "hooks": [{"command": "say done"}]})"),
              written["hooks"]["Stop"][0]);
    expectWired(settings());
    // Two-space indent, keys in order at every level, text left unescaped.
    EXPECT_TRUE(
        text.starts_with("{\n  \"alpha\": 9007199254740993,\n  \"hooks\": {\n    \"Custom\""))
        << text;
    EXPECT_NE(std::string::npos, text.find("\"zeta\": {\n    \"a\": \"日本語 😀\",\n    \"b\""));
}

TEST_P(BilingualSettingsWiringTest, RebuildsWhatCannotBeUsed) {
    const std::string backupName = std::string("settings.json.bak-") + fixedStamp;
    const struct Case {
        const char* name;
        std::string content;
        bool backedUp;
    } cases[] = {
        {"unparsable", "{\"model\": \"opus\",}", true},
        {"hooks as an array", R"({"model": "opus", "hooks": [{"command": "x"}]})", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(claude());
        writeFile(settings(), c.content);

        const SettingsWiring wired = wireSettings(context);

        EXPECT_TRUE(wired.ok);
        expectWired(settings());
        if (c.backedUp) {
            EXPECT_EQ(localized("原 settings.json 无法解析，已备份为 " + backupName + " 后重建",
                                "settings.json was unreadable — backed up as " + backupName +
                                    ", rebuilt"),
                      shown(wired.note));
            EXPECT_EQ(c.content, readFile(claude() / backupName));
        } else {
            EXPECT_EQ(wiredNote(), shown(wired.note));
            EXPECT_EQ("opus", json::parse(readFile(settings()))["model"]);
        }
    }
}

// Settings kept in a dotfiles repository and linked in are common.
TEST_F(SettingsWiringTest, SavingKeepsModeAndLink) {
    writeFile(settings(), userSettings);
    fs::permissions(settings(), fs::perms(0600));
    ASSERT_TRUE(wireSettings(context).ok);
    EXPECT_EQ(fs::perms(0600), modeOf(settings()));

    const fs::path dotfiles = temp / "dotfiles" / "claude.json";
    writeFile(dotfiles, userSettings);
    fs::remove(settings());
    fs::create_symlink(dotfiles, settings());
    ASSERT_TRUE(wireSettings(context).ok);
    EXPECT_TRUE(fs::is_symlink(settings()));
    EXPECT_EQ("opus", json::parse(readFile(dotfiles))["model"]);
    expectWired(dotfiles);
}

TEST_F(SettingsWiringTest, BacksUpTheContentOfALinkedFile) {
    const std::string backupName = std::string("settings.json.bak-") + fixedStamp;
    const fs::path dotfiles = temp / "dotfiles" / "claude.json";
    writeFile(dotfiles, "{ mine, not json");
    fs::create_directories(claude());
    fs::create_symlink(dotfiles, settings());

    ASSERT_TRUE(wireSettings(context).ok);

    EXPECT_FALSE(fs::is_symlink(claude() / backupName));
    EXPECT_EQ("{ mine, not json", readFile(claude() / backupName));
    EXPECT_TRUE(fs::is_symlink(settings()));
    expectWired(dotfiles);
}

// The agents' files are often readable by their owner only; a file that cannot be read must
// never be taken for an empty one and overwritten.
TEST_P(BilingualSettingsWiringTest, UnreadableFilesAreNeverOverwritten) {
    MORLUNE_REQUIRES_ROOT();
    layOutPayload({"morlune-status.sh"});
    const fs::path codexTable = home() / ".codex" / "hooks.json";
    writeFile(settings(), userSettings);
    writeFile(codexTable, userSettings);
    fs::create_directories(home() / ".codex" / "hooks");
    for (const fs::path& file : {settings(), codexTable}) fs::permissions(file, fs::perms(0600));
    // The folders belong to the unprivileged user, who could thus replace the files in them.
    fs::permissions(temp.path(), fs::perms(0755));
    for (const fs::path& folder : {claude(), home() / ".codex", home() / ".codex" / "hooks"})
        ASSERT_EQ(0, ::chown(folder.c_str(), nobody, nobody));

    const std::string answer = runInChild([&] {
        becomeNobody();
        const SettingsWiring settingsWired = wireSettings(context);
        const CodexWiringResult codexWired = wireCodex(context, payloadHooks());
        return shown(settingsWired.note) + "\n" + shown(codexWired.note);
    });

    EXPECT_TRUE(answer.starts_with(failurePrefix())) << answer;
    EXPECT_NE(std::string::npos, answer.find("Permission denied")) << answer;
    EXPECT_TRUE(answer.ends_with(
        "\n" + localized("写入 ~/.codex/hooks.json 失败", "Writing ~/.codex/hooks.json failed")))
        << answer;
    EXPECT_EQ(userSettings, readFile(settings()));
    EXPECT_EQ(userSettings, readFile(codexTable));
    EXPECT_EQ(std::vector<std::string>{"settings.json"}, namesIn(claude()));
}

// The resulting table is the same either way; what differs is whether the file as it was goes
// aside first: always, unless all that leaves it is entries exactly as the installer writes them.
TEST_P(BilingualSettingsWiringTest, WhatIsNotExactlyOursNeverLeavesWithoutABackup) {
    const std::string backupName = std::string("settings.json.bak-") + fixedStamp;
    const std::string own =
        R"({"type": "command", "command": "~/.claude/hooks/morlune-status.sh done"})";
    const struct Case {
        const char* name;
        std::string hooks;  // the value under "hooks"
        bool backup;
    } cases[] = {
        {"only the installer's entries", R"({"Stop": [{"hooks": [)" + own + "]}]}", false},
        {"the predecessor's entries",
         R"({"Stop": [{"hooks": [{"command": "~/.claude/hooks/quillhaven-status.sh done"}]}]})",
         false},
        {"the user's groups beside ours",
         R"({"Stop": [{"matcher": "*", "hooks": [{"command": "say hi"}, )" + own + "]}]}", false},
        {"hooks not an object", R"(["mine"])", true},
        {"an event list with one non-object", R"({"Stop": [{"hooks": [{"command": "a"}]}, 7]})",
         true},
        {"a group without an entry list", R"({"Stop": [{"matcher": "*"}]})", true},
        {"a group of ours with a key of the user's",
         R"({"Stop": [{"matcher": "x", "hooks": [)" + own + "]}]}", true},
        {"a command that only mentions the product",
         R"({"Stop": [{"hooks": [{"command": "~/projects/morlune-notes/log.sh"}]}]})", true},
        {"an event that is plain text", R"({"Stop": "mine"})", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(claude());
        const std::string before = R"({"model": "opus", "hooks": )" + c.hooks + "}";
        writeFile(settings(), before);

        const SettingsWiring wired = wireSettings(context);

        ASSERT_TRUE(wired.ok) << shown(wired.note);
        expectWired(settings());
        EXPECT_EQ("opus", json::parse(readFile(settings()))["model"]);
        EXPECT_EQ(c.backup, fs::exists(claude() / backupName));
        if (c.backup) {
            EXPECT_EQ(before, readFile(claude() / backupName));
            EXPECT_EQ(fs::perms(0600), modeOf(claude() / backupName));
        }
    }
}

// A number the rewrite would change is kept by a backup.
TEST_F(SettingsWiringTest, NumbersThatWouldChangeAreBackedUp) {
    const std::string before = R"({"limit": 123456789012345678901234567890})";
    writeFile(settings(), before);
    ASSERT_TRUE(wireSettings(context).ok);
    EXPECT_EQ(before, readFile(claude() / (std::string("settings.json.bak-") + fixedStamp)));
}

// A pipe, a device or an oversized file is not a settings file: the step fails at once, and
// the thing is left as it is.
TEST_P(BilingualSettingsWiringTest, OnlyRegularFilesAreReadAndNothingElseIsOverwritten) {
    const struct Case {
        const char* name;
        std::function<void()> arrange;
    } cases[] = {
        {"a named pipe", [&] { ASSERT_EQ(0, ::mkfifo(settings().c_str(), 0644)); }},
        {"a link to a device", [&] { fs::create_symlink("/dev/zero", settings()); }},
        {"too large",
         [&] {
             { std::ofstream(settings()).close(); }
             fs::resize_file(settings(), System::largestReadableFile + 1);
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(claude());
        fs::create_directories(claude());
        c.arrange();
        const auto before = fs::symlink_status(settings()).type();

        const SettingsWiring wired = wireSettings(context);

        EXPECT_FALSE(wired.ok);
        EXPECT_TRUE(shown(wired.note).starts_with(failurePrefix())) << shown(wired.note);
        EXPECT_EQ(before, fs::symlink_status(settings()).type());
        EXPECT_EQ(std::vector<std::string>{"settings.json"}, namesIn(claude()));
    }
}

MORLUNE_IN_BOTH_LANGUAGES(BilingualSettingsWiringTest);

}  // namespace
}  // namespace morlune::test
