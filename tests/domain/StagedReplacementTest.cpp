#include "domain/StagedReplacement.h"

#include <gtest/gtest.h>

#include <functional>

#include "support/FaultySystem.h"
#include "support/RealSystem.h"
#include "support/TempFolder.h"

namespace morlune::test {
namespace {

using Op = FaultySystem::Operation;

TEST(StagedReplacement, NamesBesideTheItemAndBackFromThem) {
    EXPECT_EQ("/apps/.Morlune.app.installing", StagedReplacement::stagedFor("/apps/Morlune.app"));
    EXPECT_EQ("/apps/.Morlune.app.replaced", StagedReplacement::retiredFor("/apps/Morlune.app"));
    const struct {
        const char* leftover;
        std::optional<std::string> item;
    } names[] = {
        {".Morlune.app.installing", "Morlune.app"},
        {".Morlune.app.replaced", "Morlune.app"},
        {".a.replaced", "a"},
        {".installing", std::nullopt},
        {"..installing", std::nullopt},
        {"Morlune.app.installing", std::nullopt},
        {".Morlune.app", std::nullopt},
        {".Morlune.app.installing.bak", std::nullopt},
    };
    for (const auto& name : names)
        EXPECT_EQ(name.item, StagedReplacement::swappedItemOf(name.leftover)) << name.leftover;
}

class StagedReplacementTest : public testing::Test {
  protected:
    // What lies in the folder: each name with its content.
    std::map<std::string, std::string> folder() const { return treeOf(temp / "apps"); }
    // Makes the new item as a file holding "new".
    static Status makeNew(const fs::path& staged) {
        return test::realSystem().writeNewFile(staged, "new");
    }

    TempFolder temp;
    FaultySystem system{test::realSystem()};
    const fs::path destination = temp / "apps" / "tool";
};

// A swap in one step, or two renames where the file system has none: either way the new item
// ends in place, and dropping or putting back the old leaves nothing beside it.
TEST_F(StagedReplacementTest, SwapsTheNewItemInAndThenDropsOrPutsBackTheOld) {
    using Tree = std::map<std::string, std::string>;
    const struct {
        const char* name;
        bool oldThere;
        bool swapsInOneStep;
        Tree afterDrop, afterPutBack;
    } cases[] = {
        {"over an old item, swapped", true, true, {{"tool", "new"}}, {{"tool", "old"}}},
        {"over an old item, renamed twice", true, false, {{"tool", "new"}}, {{"tool", "old"}}},
        {"where there was none", false, true, {{"tool", "new"}}, {}},
    };
    for (const auto& c : cases) {
        for (const bool keep : {true, false}) {
            SCOPED_TRACE(std::string(c.name) + (keep ? ", kept" : ", undone"));
            fs::remove_all(temp / "apps");
            fs::create_directories(temp / "apps");
            if (c.oldThere) writeFile(destination, "old");
            FaultySystem faults{test::realSystem()};
            if (!c.swapsInOneStep) faults.failAlways(Op::exchange, ENOTSUP);
            StagedReplacement replacement(faults, destination);
            ASSERT_TRUE(replacement.swapIn(makeNew).ok());
            EXPECT_EQ("new", readFile(destination));
            EXPECT_TRUE((keep ? replacement.dropOld() : replacement.putBackOld()).ok());
            EXPECT_EQ(keep ? c.afterDrop : c.afterPutBack, folder());
        }
    }
}

// A failure at any point leaves the old item in place and nothing of the new, and never names the
// staged item, which the user does not know and which is gone.
TEST_F(StagedReplacementTest, AFailedSwapLeavesTheOldItemAndNamesTheDestination) {
    const auto makeHalf = [](const fs::path& staged) {
        (void)test::realSystem().writeNewFile(staged, "half");
        return Status::fromErrno(ENOSPC, staged.string());
    };
    const struct {
        const char* name;
        std::function<void()> breakIt;
        std::function<Status(const fs::path&)> make;
        const char* named;  // the item the failure names
    } cases[] = {
        {"the new item cannot be made", [] {}, makeHalf, "tool"},
        {"the swap fails", [&] { system.fail(Op::exchange, 1, EIO); }, makeNew, "tool"},
        {"the old item cannot be moved aside",
         [&] {
             system.fail(Op::exchange, 1, ENOTSUP);
             system.fail(Op::move, 1, EIO);
         },
         makeNew, ".tool.replaced"},
        {"the new item cannot be moved in",
         [&] {
             system.fail(Op::exchange, 1, ENOTSUP);
             system.fail(Op::move, 2, EIO);
         },
         makeNew, "tool"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(temp / "apps");
        writeFile(destination, "old");
        c.breakIt();
        const Status swapped = StagedReplacement(system, destination).swapIn(c.make);
        EXPECT_FALSE(swapped.ok());
        EXPECT_EQ((std::map<std::string, std::string>{{"tool", "old"}}), folder());
        EXPECT_TRUE(swapped.description().starts_with((temp / "apps" / c.named).string() + ": "))
            << swapped.description();
    }
}

// What a run killed mid-swap, or one that could not drop the old item, left beside the item is
// put right by the next run before it begins.
TEST_F(StagedReplacementTest, TheNextRunPutsRightWhatAnEarlierOneLeft) {
    using Tree = std::map<std::string, std::string>;
    const struct {
        const char* name;
        Tree left, after;
    } cases[] = {
        {"killed between the two renames: the old item goes back",
         {{".tool.replaced", "old"}},
         {{"tool", "old"}}},
        {"killed while making the new item: it goes",
         {{"tool", "old"}, {".tool.installing", "half"}},
         {{"tool", "old"}}},
        {"an old item that could not be dropped: it goes",
         {{"tool", "new"}, {".tool.replaced", "old"}, {".tool.installing", "older"}},
         {{"tool", "new"}}},
        {"nothing left", {{"tool", "old"}}, {{"tool", "old"}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(temp / "apps");
        for (const auto& [name, content] : c.left) writeFile(temp / "apps" / name, content);
        StagedReplacement(system, destination).clearLeftovers();
        EXPECT_EQ(c.after, folder());
    }
}

TEST_F(StagedReplacementTest, AnOldItemThatCannotBeDroppedIsReportedWhereItLies) {
    writeFile(destination, "old");
    StagedReplacement replacement(system, destination);
    ASSERT_TRUE(replacement.swapIn(makeNew).ok());
    system.fail(Op::remove, 1, EPERM);
    const Status dropped = replacement.dropOld();
    EXPECT_EQ(EPERM, dropped.osError());
    EXPECT_NE(std::string::npos, dropped.description().find(".tool.")) << dropped.description();
    EXPECT_EQ("new", readFile(destination));
}

}  // namespace
}  // namespace morlune::test
