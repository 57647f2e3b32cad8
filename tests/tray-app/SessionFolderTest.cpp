/*
 * Checks how a folder of record files becomes sessions. The first tests write files into a
 * temporary folder and compare what readSessionFolder returns: which files count as records, and
 * which values stand in for missing or unusable fields. The last one keeps a single SessionFolder
 * over several reads, since that object remembers what it has told and reports only differences.
 * Its steps build on each other, so their order matters.
 */
#include "SessionFolder.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <map>
#include <optional>

#include "support/TempFolder.h"

namespace morlune::tray_app {
namespace {

namespace fs = std::filesystem;
using test::TempFolder;
using test::writeFile;

// 2025-03-04T05:06:07Z
const Clock::time_point hookTime = Clock::from_time_t(1741064767);
// The time the record files are given as written, a day after the hook's time.
const Clock::time_point fileTime = hookTime + std::chrono::hours(24);

// Sets access and modification time to a whole second, so that a time read back equals fileTime
// exactly. A symbolic link would have its own time set and not that of its target.
void setWritten(const fs::path& path, Clock::time_point when) {
    const timespec time{Clock::to_time_t(when), 0};
    const timespec times[2] = {time, time};
    ASSERT_EQ(0, utimensat(AT_FDCWD, path.c_str(), times, AT_SYMLINK_NOFOLLOW));
}

// Takes the fields as raw JSON, so a case can give a field the wrong type or leave it out.
std::string record(const std::string& fields) {
    return "{" + fields + "}\n";
}

std::string hookRecord(const std::string& state, const std::string& cwd = "/home/ada/morlune") {
    return record(R"("session_id":"s1","state":")" + state + R"(","event":"Stop","cwd":")" + cwd +
                  R"(","time":"2025-03-04T05:06:07Z")");
}

// What a case expects of the one session read. The time also tells which source won: hookTime for
// the record's own field, fileTime for the file.
struct Expected {
    std::string id;
    std::string project;
    SessionState state;
    Clock::time_point changed;
};

// A usable JSON object always gives a session, with bad fields replaced one by one: an unknown
// state becomes SessionState::unknown, a missing id the file's name without its extension, a
// missing folder an empty project. Only content that is no such object, or a name that does not
// fit, makes the file be skipped.
TEST(ReadSessionFolder, ReadsWhatARecordSaysAndSkipsWhatIsNoRecord) {
    struct Case {
        const char* name;
        // The name matters as much as the content: one that begins with a dot or ends in something
        // other than .json is skipped even with a perfect record inside.
        std::string file;
        std::string content;
        std::optional<Expected> expected;  // none: skipped
    };
    // Brackets that are opened and never closed. A parser that called itself for each of them
    // could run out of stack before it found the text to be no record.
    const std::string nested(30000, '[');
    // The record's time is used only if it can be read in full, with its zone, and is not later
    // than the file. So 05:06:07.250Z gives hookTime with the fraction dropped, while month 13, a
    // missing Z and the year 2100 all give fileTime. A clock counting nanoseconds in 64 bits ends
    // in 2262, so the year 9999 has to be caught before it is converted. The half-written record
    // is cut after 40 characters, inside the key "event". The one with a NUL states its length,
    // 18, as the string would otherwise end at the NUL.
    const Case cases[] = {
        {"hook's record", "s1.json", hookRecord("needs"),
         Expected{"s1", "morlune", SessionState::needs, hookTime}},
        {"session start", "s1.json", hookRecord("session-start"),
         Expected{"s1", "morlune", SessionState::started, hookTime}},
        {"working", "s1.json", hookRecord("working"),
         Expected{"s1", "morlune", SessionState::working, hookTime}},
        {"done", "s1.json", hookRecord("done"),
         Expected{"s1", "morlune", SessionState::done, hookTime}},
        {"state the app does not know", "s1.json", hookRecord("sleeping"),
         Expected{"s1", "morlune", SessionState::unknown, hookTime}},
        {"state of the wrong type", "s1.json",
         record(R"("session_id":"s1","state":3,"cwd":"/p","time":"2025-03-04T05:06:07Z")"),
         Expected{"s1", "p", SessionState::unknown, hookTime}},
        {"no session id: the file's name", "f9.json", record(R"("state":"done")"),
         Expected{"f9", "", SessionState::done, fileTime}},
        {"session id of the wrong type", "f9.json", record(R"("session_id":[1],"state":"done")"),
         Expected{"f9", "", SessionState::done, fileTime}},
        {"working folder with a trailing slash", "s1.json", hookRecord("done", "/srv/app/"),
         Expected{"s1", "app", SessionState::done, hookTime}},
        {"working folder is the root", "s1.json", hookRecord("done", "/"),
         Expected{"s1", "/", SessionState::done, hookTime}},
        {"working folder as JSON escapes it", "s1.json",
         hookRecord("done", R"(/home/ada/my \"q\" \u9879\u76ee)"),
         Expected{"s1", "my \"q\" 项目", SessionState::done, hookTime}},
        {"working folder of the wrong type", "s1.json",
         record(R"("session_id":"s1","state":"done","cwd":{"a":1})"),
         Expected{"s1", "", SessionState::done, fileTime}},
        {"no time: when the file was written", "s1.json",
         record(R"("session_id":"s1","state":"working")"),
         Expected{"s1", "", SessionState::working, fileTime}},
        {"unreadable time", "s1.json",
         record(R"("session_id":"s1","state":"working","time":"yesterday")"),
         Expected{"s1", "", SessionState::working, fileTime}},
        {"impossible month", "s1.json",
         record(R"("session_id":"s1","state":"working","time":"2025-13-04T05:06:07Z")"),
         Expected{"s1", "", SessionState::working, fileTime}},
        {"time without its zone", "s1.json",
         record(R"("session_id":"s1","state":"working","time":"2025-03-04T05:06:07")"),
         Expected{"s1", "", SessionState::working, fileTime}},
        {"time with fractions of a second", "s1.json",
         record(R"("session_id":"s1","state":"working","time":"2025-03-04T05:06:07.250Z")"),
         Expected{"s1", "", SessionState::working, hookTime}},
        {"time later than the file was written", "s1.json",
         record(R"("session_id":"s1","state":"working","time":"2100-01-01T00:00:00Z")"),
         Expected{"s1", "", SessionState::working, fileTime}},
        {"time past what the clock can count", "s1.json",
         record(R"("session_id":"s1","state":"working","time":"9999-01-01T00:00:00Z")"),
         Expected{"s1", "", SessionState::working, fileTime}},
        {"time of the wrong type", "s1.json",
         record(R"("session_id":"s1","state":"working","time":1741064767)"),
         Expected{"s1", "", SessionState::working, fileTime}},
        {"empty", "s1.json", "", std::nullopt},
        {"half written", "s1.json", hookRecord("needs").substr(0, 40), std::nullopt},
        {"not JSON", "s1.json", "hello\n", std::nullopt},
        {"a JSON array", "s1.json", "[1, 2]", std::nullopt},
        {"a JSON string", "s1.json", "\"needs\"", std::nullopt},
        {"NUL bytes", "s1.json", std::string("{\"state\":\"needs\"\0}", 18), std::nullopt},
        {"deeply nested", "s1.json", nested, std::nullopt},
        {"larger than a record can be", "s1.json",
         record(R"("session_id":"s1","state":"needs","pad":")" + std::string(70000, 'x') + "\""),
         std::nullopt},
        {"the hook's file in the making", ".s1.json.Ab12Cd", hookRecord("needs"), std::nullopt},
        {"hidden", ".s1.json", hookRecord("needs"), std::nullopt},
        {"another extension", "s1.txt", hookRecord("needs"), std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A new folder for each case, so that the one session found can only come from this case's
        // file.
        TempFolder folder;
        writeFile(folder / c.file, c.content);
        // Has to follow the write, which stamps the file with the real time.
        setWritten(folder / c.file, fileTime);
        const auto sessions = readSessionFolder(folder.path());
        if (!c.expected) {
            EXPECT_TRUE(sessions.empty());
            continue;
        }
        // Stops the test here if the count is wrong, since the lines below read the first element.
        ASSERT_EQ(1u, sessions.size());
        EXPECT_EQ(c.expected->id, sessions[0].id);
        EXPECT_EQ(c.expected->project, sessions[0].project);
        EXPECT_EQ(c.expected->state, sessions[0].state);
        EXPECT_EQ(c.expected->changed, sessions[0].changed);
    }
}

// Each of these would block a plain read, or end in a file nobody wrote as a record.
TEST(ReadSessionFolder, SkipsWhatIsNoRegularFileWithoutWaitingOnIt) {
    TempFolder folder;
    writeFile(folder / "real.json", hookRecord("working"));
    // Opening a pipe for reading waits until someone opens it for writing, and here nobody does.
    ASSERT_EQ(0, mkfifo((folder / "pipe.json").c_str(), 0644));
    // Reading this one to its end would never finish.
    fs::create_symlink("/dev/zero", folder / "zero.json");
    // Leads to a proper record and is skipped all the same. Followed, it would show the same
    // session twice.
    fs::create_symlink(folder / "real.json", folder / "link.json");
    fs::create_directory(folder / "folder.json");

    const auto sessions = readSessionFolder(folder.path());

    ASSERT_EQ(1u, sessions.size());
    EXPECT_EQ(SessionState::working, sessions[0].state);
}

TEST(ReadSessionFolder, ReadsThousandsOfRecordsAmongGarbage) {
    TempFolder folder;
    // Every good record has a broken neighbour, so 6000 files must give exactly 3000 sessions: one
    // bad file may neither end the read nor take another with it.
    for (int i = 0; i < 3000; ++i) {
        const std::string id = "s" + std::to_string(i);
        writeFile(folder / (id + ".json"),
                  record(R"("session_id":")" + id + R"(","state":"done","cwd":"/p")"));
        writeFile(folder / ("broken" + std::to_string(i) + ".json"), "{\"session_id\":");
    }
    EXPECT_EQ(3000u, readSessionFolder(folder.path()).size());
}

TEST(ReadSessionFolder, AMissingFolderOrAFileInItsPlaceHasNoSessions) {
    TempFolder folder;
    // Neither a missing folder nor a file at its path is an error to the caller; both read as
    // empty. The file holds a valid record to show that it is not taken for one.
    EXPECT_TRUE(readSessionFolder(folder / "missing").empty());
    writeFile(folder / "file", hookRecord("needs"));
    EXPECT_TRUE(readSessionFolder(folder / "file").empty());
}

// What one read of the folder tells: record name -> its state, or "gone" (also for no session).
std::map<std::string, std::string> readChanges(SessionFolder& folder, const FolderChanges& changes,
                                               int* batches = nullptr) {
    std::map<std::string, std::string> told;
    // The last argument limits a batch to two updates, so that even five records arrive in several
    // calls. Returning true each time lets the read go on to its end.
    folder.read(
        changes,
        [&](std::vector<RecordUpdate> updates) {
            if (batches) ++*batches;
            // States become text so that a record without a session fits into the same map and a
            // failed comparison can be read.
            for (const auto& update : updates)
                told[update.name] =
                    update.session ? std::to_string(int(update.session->state)) : "gone";
            return true;
        },
        2);
    return told;
}

TEST(ReadSessionFolder, ReadsOnlyTheRecordsThatChanged) {
    TempFolder folder;
    const auto needs = std::to_string(int(SessionState::needs));
    const auto done = std::to_string(int(SessionState::done));
    for (const char* name : {"a", "b", "c", "d", "e"})
        writeFile(folder / (name + std::string(".json")), hookRecord("done"));
    SessionFolder records(folder.path());
    int batches = 0;
    EXPECT_EQ(5u, readChanges(records, {.everything = true}, &batches).size());
    // Five records in batches of two arrive as 2, 2 and 1.
    EXPECT_EQ(3, batches);
    // Asking for everything again tells nothing, because each record is compared with what was
    // read before.
    EXPECT_TRUE(readChanges(records, {.everything = true}).empty());

    // Replaced as the hook does it, removed, garbage in place of a record, a hidden file.
    writeFile(folder / ".b.tmp", hookRecord("needs"));
    // Renaming puts the finished file in place in one step, so a reader sees the old record or the
    // new one, never half of it.
    fs::rename(folder / ".b.tmp", folder / "b.json");
    fs::remove(folder / "a.json");
    writeFile(folder / "c.json", "{\"session_id\":");
    writeFile(folder / ".f.json", hookRecord("needs"));
    const std::map<std::string, std::string> expected{
        {"a.json", "gone"}, {"b.json", needs}, {"c.json", "gone"}};
    // Five names are asked for and three told: d.json has not changed and .f.json is hidden.
    // c.json still exists, but what is in it is no record, so its session counts as gone.
    EXPECT_EQ(expected,
              readChanges(records, {.names = {"a.json", "b.json", "c.json", "d.json", ".f.json"}}));
    EXPECT_TRUE(readChanges(records, {.everything = true}).empty());

    // The folder replaced by another: everything read again, what is gone told as gone.
    fs::remove_all(folder.path());
    fs::create_directories(folder.path());
    writeFile(folder / "e.json", hookRecord("done"));
    // a.json is not told again, as it was already missing at the last read. c.json is, because its
    // file was still there then. e.json says the same as before but is a new file, so it is read
    // and told anew.
    EXPECT_EQ((std::map<std::string, std::string>{
                  {"b.json", "gone"}, {"c.json", "gone"}, {"d.json", "gone"}, {"e.json", done}}),
              readChanges(records, {.everything = true}));
}

}  // namespace
}  // namespace morlune::tray_app
