#include "platform/posix/FlushTogether.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include "contract/Descriptor.h"
#include "support/TempFolder.h"

namespace morlune::test {
namespace {

// Each descriptor of a batch answers for itself: a pipe and a closed number fail in their own
// places, and the files and the folder beside them are flushed all the same.
TEST(FlushTogether, GivesEachDescriptorItsOwnAnswer) {
    TempFolder temp;
    Descriptor file(::open((temp.path() / "a").c_str(), O_CREAT | O_WRONLY | O_CLOEXEC, 0600));
    Descriptor other(::open((temp.path() / "b").c_str(), O_CREAT | O_WRONLY | O_CLOEXEC, 0600));
    Descriptor folder(::open(temp.path().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    int pipeEnds[2];
    ASSERT_EQ(0, ::pipe(pipeEnds));
    Descriptor reading(pipeEnds[0]), writing(pipeEnds[1]);
    const int closed = ::dup(file.get());
    ::close(closed);

    const std::vector<int> batch{file.get(), reading.get(), folder.get(), closed, other.get()};
    for (const auto what : {posix::Flush::data, posix::Flush::everything})
        EXPECT_EQ((std::vector<int>{0, EINVAL, 0, EBADF, 0}), posix::flushTogether(batch, what));
    EXPECT_EQ(std::vector<int>{}, posix::flushTogether({}, posix::Flush::data));
    EXPECT_EQ(std::vector<int>{EBADF},
              posix::flushTogether(std::vector{closed}, posix::Flush::data));
}

}  // namespace
}  // namespace morlune::test
