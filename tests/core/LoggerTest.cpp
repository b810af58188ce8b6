// Logger: line format, sinks, the log file and whole lines under contention.
//
// The log file is opened once per process by the first line, so every case that looks at
// "crash_log.txt" runs in a child process (EXPECT_EXIT) started in a fresh working folder.
#include "core/LogFormat.h"
#include "core/Logger.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdio>
#include <memory>
#include <regex>
#include <sstream>
#include <thread>
#include <vector>

namespace {

std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    std::string line;
    while (std::getline(in, line)) lines.push_back(line);
    return lines;
}

// Runs body in a child process inside a fresh working folder; the child exits 0 when body
// returns true. Used for everything that touches the once-opened log file.
template <typename Body>
void InChildProcess(Body body) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            TempDir dir;
            ScopedWorkingDir in(dir.Path());
            std::exit(body(dir) ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
}

} // namespace

TEST(LoggerTest, TimeTextPadsMillisecondsAndFields) {
    // 7 ms past a whole second of local time; the hour depends on the zone, the rest does not.
    const std::string text = Logger::FormatTimeText(1'700'000'003'007LL);
    EXPECT_TRUE(std::regex_match(text, std::regex(R"(\d\d:\d\d:\d\d\.007)"))) << text;
    EXPECT_EQ(text.substr(6, 2), "23");
}

TEST(LoggerTest, TagsAreFiveCharactersWide) {
    EXPECT_STREQ(Logger::LevelTag(LogLevel::TRACE), "TRACE");
    EXPECT_STREQ(Logger::LevelTag(LogLevel::INFO), "INFO ");
    EXPECT_STREQ(Logger::LevelTag(LogLevel::WARN), "WARN ");
    EXPECT_STREQ(Logger::LevelTag(LogLevel::ERROR), "ERROR");
}

TEST(LoggerTest, SinkIdsAreNeverReusedAndRemovalKeepsOrder) {
    std::vector<std::string> seen;
    const int first = Logger::AddSink([&](LogLevel, const std::string&, const std::string& m) { seen.push_back("a:" + m); });
    const int second = Logger::AddSink([&](LogLevel, const std::string&, const std::string& m) { seen.push_back("b:" + m); });
    EXPECT_EQ(second, first + 1);
    Logger::RemoveSink(first);
    Logger::RemoveSink(first);      // twice: nothing more happens
    Logger::RemoveSink(first + 99); // never added: nothing happens
    const int third = Logger::AddSink([&](LogLevel, const std::string&, const std::string& m) { seen.push_back("c:" + m); });
    EXPECT_EQ(third, second + 1);

    Logger::Log(LogLevel::TRACE, "x");
    EXPECT_EQ(seen, (std::vector<std::string>{"b:x", "c:x"}));
    Logger::RemoveSink(second);
    Logger::RemoveSink(third);
}

TEST(LoggerTest, SinkReceivesLevelTimeAndMessageAsGiven) {
    LogLevel level = LogLevel::INFO;
    std::string time, message;
    const int id = Logger::AddSink([&](LogLevel l, const std::string& t, const std::string& m) {
        level = l;
        time = t;
        message = m;
    });
    Logger::Log(LogLevel::WARN, "100% {} done");
    Logger::RemoveSink(id);
    EXPECT_EQ(level, LogLevel::WARN);
    EXPECT_EQ(message, "100% {} done");
    EXPECT_TRUE(std::regex_match(time, std::regex(R"(\d\d:\d\d:\d\d\.\d\d\d)"))) << time;
}

TEST(LoggerTest, FileLinesHaveTimeTagAndMessageWithoutColour) {
    InChildProcess([](const TempDir& dir) {
        Logger::Log(LogLevel::TRACE, "trace line");
        Logger::Initialize();
        Logger::Log(LogLevel::INFO, "");
        Logger::Log(LogLevel::ERROR, "bad %s %d {}");
        const auto lines = Lines(ReadTextFile(dir.Path() / "crash_log.txt"));
        const std::string prefix = R"(\[\d\d:\d\d:\d\d\.\d\d\d\] )";
        return lines.size() == 4 && std::regex_match(lines[0], std::regex(prefix + R"(\[TRACE\] trace line)")) &&
               std::regex_match(lines[1], std::regex(prefix + R"(\[INFO \] Logging system initialized)")) &&
               std::regex_match(lines[2], std::regex(prefix + R"(\[INFO \] )")) &&
               std::regex_match(lines[3], std::regex(prefix + R"(\[ERROR\] bad %s %d \{\})"));
    });
}

TEST(LoggerTest, FirstLineTruncatesAnOldLogFile) {
    InChildProcess([](const TempDir& dir) {
        WriteTextFile(dir.Path() / "crash_log.txt", "left over from an earlier run\n");
        Logger::Log(LogLevel::INFO, "fresh");
        const auto lines = Lines(ReadTextFile(dir.Path() / "crash_log.txt"));
        return lines.size() == 1 && lines[0].find("fresh") != std::string::npos;
    });
}

TEST(LoggerTest, UnwritableFolderStillReachesSinks) {
    InChildProcess([](const TempDir& dir) {
        // A folder named like the log file cannot be opened as a file.
        std::filesystem::create_directory(dir.Path() / "crash_log.txt");
        int received = 0;
        Logger::AddSink([&](LogLevel, const std::string&, const std::string&) { ++received; });
        Logger::Log(LogLevel::INFO, "one");
        Logger::Log(LogLevel::INFO, "two");
        return received == 2;
    });
}

TEST(LoggerTest, ConcurrentLinesAreNeverTornOrLost) {
    InChildProcess([](const TempDir& dir) {
        constexpr int kThreads = 8;
        constexpr int kLinesEach = 10000;
        std::vector<std::thread> threads;
        for (int t = 0; t < kThreads; ++t) {
            threads.emplace_back([t] {
                for (int i = 0; i < kLinesEach; ++i) {
                    Logger::Log(LogLevel::INFO, LogFormat("thread {} line {} end", t, i));
                }
            });
        }
        for (std::thread& thread : threads) thread.join();
        const auto lines = Lines(ReadTextFile(dir.Path() / "crash_log.txt"));
        const std::regex whole(R"(\[\d\d:\d\d:\d\d\.\d\d\d\] \[INFO \] thread \d line \d+ end)");
        int good = 0;
        for (const std::string& line : lines) good += std::regex_match(line, whole) ? 1 : 0;
        return lines.size() == static_cast<size_t>(kThreads * kLinesEach) && good == kThreads * kLinesEach;
    });
}

// Sinks run on every logging thread, and the editor console adds and removes its sink while the
// chunk worker and the music thread log. The logger's lock covers the sink calls and the list: a
// sink without a lock of its own sees one call at a time (the plain counter below is what
// ThreadSanitizer would flag otherwise), and a sink is never called once RemoveSink has returned.
TEST(LoggerTest, SinksComingAndGoingWhileThreadsLogSeeEveryLineOnce) {
    InChildProcess([](const TempDir&) {
        constexpr int kThreads = 4;
        constexpr int kLinesEach = 2000;
        int seen = 0;  // guarded by the logger alone
        const int counter = Logger::AddSink([&seen](LogLevel, const std::string&, const std::string& message) {
            if (message.rfind("worker ", 0) == 0) ++seen;
        });
        std::atomic<bool> done{false};
        std::atomic<int> lateCalls{0};
        std::thread churn([&] {
            while (!done.load()) {
                auto removed = std::make_shared<std::atomic<bool>>(false);
                const int id = Logger::AddSink([removed, &lateCalls](LogLevel, const std::string&, const std::string&) {
                    if (removed->load()) ++lateCalls;
                });
                Logger::RemoveSink(id);
                removed->store(true);
            }
        });
        std::vector<std::thread> threads;
        for (int t = 0; t < kThreads; ++t) {
            threads.emplace_back([t] {
                for (int i = 0; i < kLinesEach; ++i) Logger::Log(LogLevel::TRACE, LogFormat("worker {} line {}", t, i));
            });
        }
        for (std::thread& thread : threads) thread.join();
        done.store(true);
        churn.join();
        Logger::RemoveSink(counter);
        return seen == kThreads * kLinesEach && lateCalls.load() == 0;
    });
}

// The file is read in order after a crash, so a later line never shows an earlier time, whichever
// thread wrote it. Checked in the file and in a sink, which see the lines in the same order.
TEST(LoggerTest, TimesNeverGoBackwardsAcrossThreads) {
    InChildProcess([](const TempDir& dir) {
        constexpr int kThreads = 8;
        constexpr int kLinesEach = 4000;
        std::vector<std::string> sinkTimes;  // appended under the logger's lock
        const int sink =
            Logger::AddSink([&](LogLevel, const std::string& time, const std::string&) { sinkTimes.push_back(time); });
        std::vector<std::thread> threads;
        for (int t = 0; t < kThreads; ++t) {
            threads.emplace_back([t] {
                for (int i = 0; i < kLinesEach; ++i) Logger::Log(LogLevel::INFO, LogFormat("thread {} line {}", t, i));
            });
        }
        for (std::thread& thread : threads) thread.join();
        Logger::RemoveSink(sink);
        std::vector<std::string> fileTimes;
        for (const std::string& line : Lines(ReadTextFile(dir.Path() / "crash_log.txt"))) {
            fileTimes.push_back(line.substr(1, 12));  // "[HH:MM:SS.mmm] ..."
        }
        // Milliseconds of the day; a step back of more than half a day is midnight passing.
        const auto backwards = [](const std::vector<std::string>& times) {
            int steps = 0;
            long previous = -1;
            for (const std::string& t : times) {
                const long ms = ((std::stol(t.substr(0, 2)) * 60 + std::stol(t.substr(3, 2))) * 60 +
                                 std::stol(t.substr(6, 2))) * 1000 + std::stol(t.substr(9, 3));
                if (ms < previous && previous - ms < 12L * 3600 * 1000) ++steps;
                previous = ms;
            }
            return steps;
        };
        const int inFile = backwards(fileTimes);
        const int inSink = backwards(sinkTimes);
        if (inFile != 0 || inSink != 0) std::fprintf(stderr, "backward steps: file %d, sink %d\n", inFile, inSink);
        return fileTimes.size() == static_cast<size_t>(kThreads * kLinesEach) && sinkTimes.size() == fileTimes.size() &&
               inFile == 0 && inSink == 0;
    });
}

TEST(LogFormatTest, FillsPlaceholdersInOrder) {
    EXPECT_EQ(LogFormat("Creating window: {}x{} \"{}\"", 1600, 900, "ZERIVAN Demo"),
              "Creating window: 1600x900 \"ZERIVAN Demo\"");
    EXPECT_EQ(LogFormat("avg={:.1f}ms worst={:.2f}", 16.66f, 3.14159), "avg=16.7ms worst=3.14");
    EXPECT_EQ(LogFormat("value {} stays {}", std::string("{}")), "value {} stays {}");
    EXPECT_EQ(LogFormat("no values"), "no values");
}
