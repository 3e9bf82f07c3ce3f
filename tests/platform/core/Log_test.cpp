#include "platform/core/Log.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace cb {
namespace {

// Each sink takes the lines from its least level up; the capture, which the scenario runner
// reads, keeps every line, and no line gains a prefix.
TEST(Log, SinksTakeTheirLevelsAndTheCaptureEveryLine) {
    Log log;
    std::vector<std::string> all, trouble, errors;
    log.addSink([&](const std::string& l) { all.push_back(l); });
    log.addSink([&](const std::string& l) { trouble.push_back(l); }, Log::Level::Warning);
    const int id = log.addSink([&](const std::string& l) { errors.push_back(l); }, Log::Level::Error);
    log.info("Mode to play is 0");
    log.warning("Audio: no sound");
    log.error("content error: no scene with build index 7");
    EXPECT_EQ(all, (std::vector<std::string>{"Mode to play is 0", "Audio: no sound",
                                             "content error: no scene with build index 7"}));
    EXPECT_EQ(trouble, (std::vector<std::string>{"Audio: no sound", "content error: no scene with build index 7"}));
    EXPECT_EQ(errors, (std::vector<std::string>{"content error: no scene with build index 7"}));
    EXPECT_EQ(log.captured(), all);

    log.removeSink(id);
    log.error("another");
    EXPECT_EQ(errors.size(), 1u);
    EXPECT_EQ(trouble.back(), "another");
}

}  // namespace
}  // namespace cb
