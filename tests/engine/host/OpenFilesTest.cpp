// The limit of open files: raised at start, and a reserve that media files
// may not take.

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <functional>
#include <string>

#include "InChild.h"
#include "core/OpenFiles.h"

namespace {

bool setLimits(rlim_t soft, rlim_t hard) {
    rlimit limit{soft, hard};
    return setrlimit(RLIMIT_NOFILE, &limit) == 0;
}

rlim_t hardLimitNow() {
    rlimit limit{};
    getrlimit(RLIMIT_NOFILE, &limit);
    return limit.rlim_max;
}

TEST(OpenFilesTest, SoftLimitIsRaisedToTheHardLimit) {
    struct Case {
        rlim_t soft, hard;
    };
    const Case cases[] = {{256, 1024}, {1024, 4096}, {512, 512}};
    for (const Case& c : cases) {
        if (hardLimitNow() != RLIM_INFINITY && hardLimitNow() < c.hard) {
            GTEST_SKIP() << "the hard limit here is below " << c.hard;
        }
        int answer = inChild([&] {
            if (!setLimits(c.soft, c.hard)) return 10;
            long raised = OpenFiles::raiseSoftLimit();
            rlimit now{};
            getrlimit(RLIMIT_NOFILE, &now);
            return raised == static_cast<long>(c.hard) && now.rlim_cur == c.hard ? 0 : 1;
        });
        EXPECT_EQ(answer, 0) << "soft " << c.soft << ", hard " << c.hard;
    }
}

// Media opens are refused once only the reserve is left, and what is left
// then is the reserve, for the program and the window system.
TEST(OpenFilesTest, MediaOpensStopShortOfTheReserve) {
    const long limits[] = {200, 1024};
    for (long limit : limits) {
        int answer = inChild([limit] {
            long open = OpenFiles::countOpen();
            if (open + 20 >= limit || !setLimits(limit, limit)) return 10;
            long taken = 0;
            while (OpenFiles::mayOpen(1)) {
                if (::open("/dev/null", O_RDONLY | O_CLOEXEC) < 0) return 11;
                ++taken;
            }
            long reserve = OpenFiles::reserveFor(limit);
            if (taken != limit - reserve - open) return 12;
            if (OpenFiles::countOpen() != open + taken) return 13;
            long left = 0;
            while (::open("/dev/null", O_RDONLY | O_CLOEXEC) >= 0) ++left;
            // Descriptors numbered above the limit (inherited ones) leave more room below it.
            return left >= reserve ? 0 : 14;
        });
        EXPECT_EQ(answer, 0) << "at a limit of " << limit;
    }
    EXPECT_EQ(OpenFiles::reserveFor(1024), OpenFiles::kReserve);
    EXPECT_EQ(OpenFiles::reserveFor(200), 50);
}

TEST(OpenFilesTest, CountFollowsTheDescriptorsOpened) {
    long before = OpenFiles::countOpen();
    int a = ::open("/dev/null", O_RDONLY | O_CLOEXEC);
    int b = ::open("/dev/null", O_RDONLY | O_CLOEXEC);
    ASSERT_GE(a, 0);
    ASSERT_GE(b, 0);
    EXPECT_EQ(OpenFiles::countOpen(), before + 2);
    ::close(a);
    ::close(b);
    EXPECT_EQ(OpenFiles::countOpen(), before);
}

}  // namespace
