// The state folder followed through its ancestors, each change read before the next is made: the
// system queues a change as it happens, so nothing here waits.
#include "FolderEvents.h"

#include <gtest/gtest.h>

#include "support/TempFolder.h"

namespace morlune::tray_app {
namespace {

namespace fs = std::filesystem;
using test::TempFolder;

TEST(FolderEvents, FollowsTheFolderAsItsParentGoesAndTheLevelsComeBackOneByOne) {
    TempFolder home;
    const fs::path claude = home / ".claude";
    const fs::path folder = claude / "morlune";
    fs::create_directories(folder);
    FolderEvents events(folder);
    ASSERT_GE(events.descriptor(), 0);
    const auto read = [&events] {
        FolderChanges changes;
        events.readInto(changes);
        return changes;
    };

    fs::remove_all(claude);
    EXPECT_TRUE(read().everything) << "the folder went with its parent";
    fs::create_directories(claude);
    EXPECT_TRUE(read().everything) << "the parent came back";
    test::writeFile(claude / "settings.json", "{}");
    EXPECT_TRUE(read().empty()) << "a file beside the folder is no change of it";
    fs::create_directory(folder);
    EXPECT_TRUE(read().everything) << "the folder came back";
    test::writeFile(folder / "s1.json", "{}");
    const FolderChanges record = read();
    EXPECT_FALSE(record.everything);
    EXPECT_EQ(std::set<std::string>{"s1.json"}, record.names);
}

}  // namespace
}  // namespace morlune::tray_app
