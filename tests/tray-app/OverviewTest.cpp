/*
 * Pins down, with GoogleTest, how a list of sessions becomes what the user reads: the overall
 * look, the ordered and worded lines, the summary, the note and the notification. The tests build
 * sessions at ages relative to one fixed moment and pass that same moment to overviewOf, which
 * makes every expected age exact. Most then compare whole texts, so wording, punctuation and order
 * are checked together. Tables of cases run in loops, with a trace in several of them to say which
 * case failed. The texts are checked in English and, where wording differs, in Chinese.
 */
#include "Overview.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "Texts.h"

namespace morlune::tray_app {
namespace {

using namespace std::chrono_literals;

// An arbitrary but fixed instant. Reading the real clock instead would let an age slip over a
// boundary between building a session and judging it.
const Clock::time_point now = Clock::from_time_t(1741064767);

// Takes an age rather than a time: `ago` is subtracted from `now`, so 2min means last changed two
// minutes before. Only four fields are filled; tests that need a folder, agent, prompt or message
// set them afterwards. The default id is why so many expected lines read "session id".
Session session(std::string project, SessionState state, Clock::duration ago,
                std::string id = "id") {
    return {std::move(id), std::move(project), state, now - ago};
}

// Keeps the order of the lines, so comparing the result with a list checks their number and order
// as well as their wording.
std::vector<std::string> lineTexts(const Overview& overview) {
    std::vector<std::string> texts;
    for (const auto& line : overview.lines) texts.push_back(line.text);
    return texts;
}

TEST(Overview, TheMostUrgentCurrentStandingChoosesTheLook) {
    struct Case {
        const char* name;
        std::vector<Session> sessions;
        Look expected;
    };
    const auto needs = [](Clock::duration ago) { return session("a", SessionState::needs, ago); };
    // Staleness is judged before urgency. The limit lies at twelve hours: a need 12h + 1s old is
    // passed over and the working session decides, while one 12h - 1s old still gives the needs
    // look. With nothing but stale sessions the look is quiet, the same as with none. Done,
    // started and unknown all share the idle look.
    const Case cases[] = {
        {"no sessions", {}, Look::quiet},
        {"only stale ones",
         {needs(13h), session("b", SessionState::working, 2h * 24)},
         Look::quiet},
        {"done", {session("a", SessionState::done, 1min)}, Look::idle},
        {"started", {session("a", SessionState::started, 1min)}, Look::idle},
        {"unknown", {session("a", SessionState::unknown, 1min)}, Look::idle},
        {"working beats done",
         {session("a", SessionState::done, 1min), session("b", SessionState::working, 5min)},
         Look::working},
        {"needs beats working",
         {session("a", SessionState::working, 1min), needs(3h),
          session("c", SessionState::done, 0s)},
         Look::needs},
        {"a stale need does not count",
         {needs(12h + 1s), session("b", SessionState::working, 0s)},
         Look::working},
        {"a need just short of stale still counts", {needs(12h - 1s)}, Look::needs},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.expected, lookOf(c.sessions, now));
        // The look is reached by two routes, lookOf alone and the full overview, and both must
        // agree on each case.
        EXPECT_EQ(c.expected, overviewOf(c.sessions, now, Language::english).look);
    }
}

TEST(Overview, ListsNeedsThenWorkingThenTheRestMostRecentFirstAndOldSessionsAsStale) {
    // The sessions are handed over out of order so that the sorting has work to do. "cli" and
    // "api" tie, both done 10s ago, and the expected order puts id "0" before id "c" although
    // "api" came first in the input. "old" was working, but at 13h it goes last and is worded as
    // stale.
    const auto overview = overviewOf(
        {session("old", SessionState::working, 13h, "a"),
         session("web", SessionState::needs, 2min, "b"),
         session("api", SessionState::done, 10s, "c"), session("cli", SessionState::done, 10s, "0"),
         session("gui", SessionState::working, 1h, "d"),
         session("lib", SessionState::needs, 3h, "e")},
        now, Language::english);
    EXPECT_EQ(
        (std::vector<std::string>{
            "web · session b — needs you · 2 min ago", "lib · session e — needs you · 3 h ago",
            "gui · session d — working · 1 h ago", "cli · session 0 — done · just now",
            "api · session c — done · just now", "old · session a — stale · 13 h ago"}),
        lineTexts(overview));
    // The line carries the standing derived from state and age, not the recorded state: this
    // session was recorded as working.
    EXPECT_EQ(Standing::stale, overview.lines.back().standing);
    EXPECT_EQ(Standing::needs, overview.lines[0].standing);
}

TEST(Overview, TextsInBothLanguages) {
    // One session for each state plus a stale one, so each count in the summary is 1. Done,
    // started and unknown rank equally among the lines and are sorted by age alone: cli at 30s,
    // misc at 5min, api at 2h. The 90min of "web" shows as 1 h, since hours round down.
    const std::vector<Session> sessions = {
        session("morlune", SessionState::needs, 2min), session("web", SessionState::working, 90min),
        session("api", SessionState::done, 2h),        session("cli", SessionState::started, 30s),
        session("misc", SessionState::unknown, 5min),  session("old", SessionState::done, 13h),
    };
    struct Case {
        Language language;
        std::string summary;
        std::vector<std::string> lines;
    };
    // The summary has its own fixed order, with done before started and unknown, whatever the ages
    // that order the lines. The two languages also place the number differently: before the word
    // in English, after it in Chinese.
    const Case cases[] = {
        {Language::english,
         "Morlune\n1 needs you · 1 working · 1 done · 1 started · 1 unknown · 1 stale",
         {"morlune · session id — needs you · 2 min ago", "web · session id — working · 1 h ago",
          "cli · session id — started · just now", "misc · session id — unknown · 5 min ago",
          "api · session id — done · 2 h ago", "old · session id — stale · 13 h ago"}},
        {Language::chinese,
         "Morlune\n需要你 1 · 工作中 1 · 已完成 1 · 已开始 1 · 状态未知 1 · 已过时 1",
         {"morlune · 会话 id — 需要你 · 2 分钟前", "web · 会话 id — 工作中 · 1 小时前",
          "cli · 会话 id — 已开始 · 刚刚", "misc · 会话 id — 状态未知 · 5 分钟前",
          "api · 会话 id — 已完成 · 2 小时前", "old · 会话 id — 已过时 · 13 小时前"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.summary);
        const auto overview = overviewOf(sessions, now, c.language);
        EXPECT_EQ(c.summary, overview.summary);
        EXPECT_EQ(c.lines, lineTexts(overview));
        // All six lines fit, so there is nothing left over for the note to mention.
        EXPECT_EQ("", overview.note);
    }
    // The accessible name holds the same parts as the text but joins them with commas in place of
    // the dots and the dash. Chinese uses its own full-width comma, without a space.
    EXPECT_EQ("morlune, session id, needs you, 2 min ago",
              overviewOf(sessions, now, Language::english).lines[0].accessibleName);
    EXPECT_EQ("morlune，会话 id，需要你，2 分钟前",
              overviewOf(sessions, now, Language::chinese).lines[0].accessibleName);
    EXPECT_EQ("Open sessions folder", texts::openSessionsFolder(Language::english));
    EXPECT_EQ("打开会话文件夹", texts::openSessionsFolder(Language::chinese));
    EXPECT_EQ("Quit", texts::quit(Language::english));
    EXPECT_EQ("退出", texts::quit(Language::chinese));
}

TEST(Overview, NoSessionsSaysSoInBothLanguages) {
    // With no sessions the same sentence appears twice: under the application's name in the
    // summary, and alone as the note, which stands where the lines would be.
    const auto english = overviewOf({}, now, Language::english);
    EXPECT_EQ("Morlune\nNo sessions yet", english.summary);
    EXPECT_EQ("No sessions yet", english.note);
    EXPECT_TRUE(english.lines.empty());
    const auto chinese = overviewOf({}, now, Language::chinese);
    EXPECT_EQ("Morlune\n还没有会话", chinese.summary);
    EXPECT_EQ("还没有会话", chinese.note);
}

TEST(Overview, AgesRoundDownAndAFutureTimeIsNow) {
    struct Case {
        Clock::duration elapsed;
        const char* english;
        const char* chinese;
    };
    // The pairs sit on either side of each change of unit: 59s and 60s, 59min 59s and 60min, 24h -
    // 1s and 24h. Days are the largest unit, so 400 days stays "400 d". A negative age, from a
    // time ahead of the clock, reads as "just now" rather than as a negative number.
    const Case cases[] = {
        {-5min, "just now", "刚刚"},    {59s, "just now", "刚刚"},
        {60s, "1 min ago", "1 分钟前"}, {59min + 59s, "59 min ago", "59 分钟前"},
        {60min, "1 h ago", "1 小时前"}, {24h - 1s, "23 h ago", "23 小时前"},
        {24h, "1 d ago", "1 天前"},     {400 * 24h, "400 d ago", "400 天前"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.english);
        EXPECT_EQ(c.english, texts::age(c.elapsed, Language::english));
        EXPECT_EQ(c.chinese, texts::age(c.elapsed, Language::chinese));
    }
}

TEST(Overview, ShowsTheMostRecentFewAndCountsAll) {
    std::vector<Session> sessions;
    // The index serves as name, id and age in minutes, so p0 is the newest and p16 the oldest.
    for (int i = 0; i < 17; ++i)
        sessions.push_back(session("p" + std::to_string(i), SessionState::working,
                                   std::chrono::minutes(i), std::to_string(i)));
    const auto english = overviewOf(sessions, now, Language::english);
    // Stops the test here on a wrong count, because front() and back() on an empty list would be
    // undefined. The texts below also rely on the limit being 15: p14 is the fifteenth line, and
    // 17 - 15 leaves the "2 more" of the note. The summary counts all 17.
    ASSERT_EQ(shownLines, english.lines.size());
    EXPECT_EQ("p0 · session 0 — working · just now", english.lines.front().text);
    EXPECT_EQ("p14 · session 14 — working · 14 min ago", english.lines.back().text);
    EXPECT_EQ("and 2 more", english.note);
    EXPECT_EQ("Morlune\n17 working", english.summary);
    EXPECT_EQ("还有 2 个会话", overviewOf(sessions, now, Language::chinese).note);
}

// Repeats a whole string, not a single char, so that a character of several bytes in UTF-8 can be
// repeated too. Zero or fewer times gives an empty string.
std::string repeated(const std::string& text, int times) {
    std::string all;
    while (times-- > 0) all += text;
    return all;
}

TEST(Overview, NamesFromRecordsAreMadeFitForAMenu) {
    // The id is longer than what a line shows: with no prompt, only its first eight characters,
    // "4f2a77c1", appear.
    const auto prompted = [](std::string prompt) {
        Session prompted = session("web", SessionState::done, 0s, "4f2a77c1-9d0e");
        prompted.prompt = std::move(prompt);
        return prompted;
    };
    struct Case {
        const char* name;
        Session session;
        std::string line;
    };
    // Each control character turns into one space and nothing is collapsed or trimmed: "c\x1b"
    // leaves a space at the end of the name, hence two before the dot, and "the\x1b bug" gets two
    // in the middle. Lengths count characters, not bytes: forty of the Chinese ones take 120 bytes
    // in UTF-8 and still stay whole. The ellipsis comes on top of the forty or sixty characters
    // kept.
    const Case cases[] = {
        {"no folder: the session id", session("", SessionState::done, 0s, "4f2a"),
         "4f2a · session 4f2a — done · just now"},
        {"control characters", session("a\tb\nc\x1b", SessionState::done, 0s),
         "a b c  · session id — done · just now"},
        {"long name cut at forty characters", session(repeated("x", 45), SessionState::done, 0s),
         repeated("x", 40) + "… · session id — done · just now"},
        {"forty Chinese characters are not cut",
         session(repeated("项", 40), SessionState::done, 0s),
         repeated("项", 40) + " · session id — done · just now"},
        {"forty-one are", session(repeated("项", 41), SessionState::done, 0s),
         repeated("项", 40) + "… · session id — done · just now"},
        {"no prompt: the short session id", prompted(""),
         "web · session 4f2a77c1 — done · just now"},
        {"a prompt with control characters", prompted("Fix\tthe\x1b bug"),
         "web · Fix the  bug — done · just now"},
        {"a long prompt cut at sixty characters", prompted(repeated("y", 61)),
         "web · " + repeated("y", 60) + "… — done · just now"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // at(0) throws when there is no line, which fails the test, where an index would be
        // undefined.
        EXPECT_EQ(c.line, overviewOf({c.session}, now, Language::english).lines.at(0).text);
    }
}

// Two agents at work in one folder: each row says which agent and which conversation, and the
// rows of one folder stand together, the folder heard from last first.
TEST(Overview, SessionsOfOneFolderAreToldApartAndStandTogether) {
    // The project is the last part of the path, worked out before `folder` is moved into the
    // session.
    const auto at = [](std::string id, std::string folder, std::string agent, std::string prompt,
                       Clock::duration ago) {
        Session one = session(std::filesystem::path(folder).filename().string(),
                              SessionState::needs, ago, std::move(id));
        one.folder = std::move(folder);
        one.agent = agent;
        one.prompt = std::move(prompt);
        return one;
    };
    // All three need the user, so only age and folder decide the order. By age alone "web" at 2min
    // would come second; x2, at 10min, is pulled above it because its folder was heard from 1min
    // ago through c1. x2 has no prompt, so its id takes that place.
    const std::vector<Session> sessions = {
        at("c1", "/src/api-gateway", "Claude Code", "Fix the login bug", 1min),
        at("x1", "/src/web", "Codex", "Add dark mode", 2min),
        at("x2", "/src/api-gateway", "Codex", "", 10min),
    };
    const struct Case {
        Language language;
        std::vector<std::string> texts, spoken;
    } cases[] = {
        {Language::english,
         {"api-gateway · Claude Code · Fix the login bug — needs you · 1 min ago",
          "api-gateway · Codex · session x2 — needs you · 10 min ago",
          "web · Codex · Add dark mode — needs you · 2 min ago"},
         {"api-gateway, Claude Code, Fix the login bug, needs you, 1 min ago",
          "api-gateway, Codex, session x2, needs you, 10 min ago",
          "web, Codex, Add dark mode, needs you, 2 min ago"}},
        {Language::chinese,
         {"api-gateway · Claude Code · Fix the login bug — 需要你 · 1 分钟前",
          "api-gateway · Codex · 会话 x2 — 需要你 · 10 分钟前",
          "web · Codex · Add dark mode — 需要你 · 2 分钟前"},
         {"api-gateway，Claude Code，Fix the login bug，需要你，1 分钟前",
          "api-gateway，Codex，会话 x2，需要你，10 分钟前",
          "web，Codex，Add dark mode，需要你，2 分钟前"}},
    };
    for (const auto& c : cases) {
        const Overview overview = overviewOf(sessions, now, c.language);
        std::vector<std::string> spoken;
        for (const auto& line : overview.lines) spoken.push_back(line.accessibleName);
        EXPECT_EQ(c.texts, lineTexts(overview));
        EXPECT_EQ(c.spoken, spoken);
    }
}

// A session that needs the user says why, where the others show their prompt; the prompt
// stays for the tooltip and the accessible description.
TEST(Overview, WhyASessionNeedsTheUserStandsInPlaceOfItsPrompt) {
    // Prompt and some messages have two lines, to show that only the first line reaches the row.
    const auto with = [](SessionState state, std::string message) {
        Session one = session("web", state, 1min, "a1");
        one.agent = "Claude Code";
        one.prompt = "Deploy the shop\nand tell me";
        one.message = std::move(message);
        return one;
    };
    // The message replaces the prompt only when the state is needs and the message is not empty. A
    // working session with a message still shows its prompt. A long message is cut at sixty
    // characters, as a prompt is.
    const struct Case {
        const char* name;
        Session session;
        std::string text;
    } cases[] = {
        {"needs, with a message",
         with(SessionState::needs, "Claude needs your permission to use Bash\nrm -rf build"),
         "web · Claude Code · Claude needs your permission to use Bash — needs you · 1 min ago"},
        {"needs, without one", with(SessionState::needs, ""),
         "web · Claude Code · Deploy the shop — needs you · 1 min ago"},
        {"working, with a message", with(SessionState::working, "Running tests"),
         "web · Claude Code · Deploy the shop — working · 1 min ago"},
        {"needs, a long message", with(SessionState::needs, std::string(100, 'w')),
         "web · Claude Code · " + std::string(60, 'w') + "… — needs you · 1 min ago"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Overview overview = overviewOf({c.session}, now, Language::english);
        ASSERT_EQ(1u, overview.lines.size());
        EXPECT_EQ(c.text, overview.lines[0].text);
        // Holds in every case, including those where the row shows the message instead.
        EXPECT_EQ("Deploy the shop", overview.lines[0].prompt);
    }
}

// The notification names the folder and the agent, and says what the agent said, on one line.
TEST(Overview, ANudgeSaysWhatTheAgentSaid) {
    Session needs = session("web-shop", SessionState::needs, 0s);
    needs.agent = "Claude Code";
    needs.event = "Notification";
    needs.message = "Claude needs your permission to use Bash\ttoday";
    EXPECT_EQ("Claude Code in web-shop needs you", nudgeFor(needs, Language::english).title);
    EXPECT_EQ("web-shop 中的 Claude Code 需要你", nudgeFor(needs, Language::chinese).title);
    EXPECT_EQ("Claude needs your permission to use Bash today",
              nudgeFor(needs, Language::english).body);
    // The body has room for 200 characters before it is cut, more than the sixty a row allows.
    needs.message = std::string(300, 'm');
    EXPECT_EQ(std::string(200, 'm') + "…", nudgeFor(needs, Language::english).body);
    // With both gone, the title falls back to the folder alone and the body to a set sentence, so
    // the notification is never blank.
    needs.message = "";
    needs.agent = "";
    EXPECT_EQ("web-shop needs you", nudgeFor(needs, Language::english).title);
    EXPECT_EQ("It is waiting for your answer.", nudgeFor(needs, Language::english).body);
    EXPECT_EQ("它在等你回复。", nudgeFor(needs, Language::chinese).body);
}

}  // namespace
}  // namespace morlune::tray_app
