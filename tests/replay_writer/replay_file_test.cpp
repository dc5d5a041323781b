// Writing the replay file: folders, replacement and the operating system's
// errors.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <fcntl.h>
#include <unistd.h>

#include "replay/replay_writer.h"
#include "support/special_files.h"

namespace orlix {
namespace {

namespace fs = std::filesystem;

// One round with an event and one without, so the file holds both forms of a turn.
ReplayRecorder small_recorder() {
  ReplayRecorder recorder({{Environment::Empty, Environment::Wall}}, {{1, 1, Team::A}, {4, 1, Team::B}}, false);
  recorder.new_turn();
  recorder.append(event::HpChange{1, -2});
  recorder.new_turn();
  return recorder;
}

// Binary mode keeps the bytes as they are. A file that cannot be opened gives an empty string,
// which never equals the expected replay.
std::string file_text(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// Gives each test its own folder, named after the process and the test, so that tests running at
// the same time do not meet.
class ReplayFile : public ::testing::Test {
 protected:
  void SetUp() override {
    folder_ = fs::temp_directory_path() / ("orlix_replay_" + std::to_string(::getpid()) + "_" +
                                           ::testing::UnitTest::GetInstance()->current_test_info()->name());
    // Clears what an earlier run with the same process number may have left; a folder that does
    // not exist is no error.
    fs::remove_all(folder_);
    fs::create_directories(folder_);
    // The outcome must be the same as the one in write(), or every comparison of file contents
    // would fail.
    expected_ = *encode_replay(recorder_, {1, std::nullopt, "core_destroyed"});
  }
  void TearDown() override { fs::remove_all(folder_); }

  FileResult<void> write(const std::string& path) {
    return write_replay(recorder_, path, {1, std::nullopt, "core_destroyed"});
  }

  // Initialised when the test object is built, so SetUp() can already encode it.
  ReplayRecorder recorder_ = small_recorder();
  fs::path folder_;
  std::string expected_;
};

TEST_F(ReplayFile, DefaultPathWritesIntoTheWorkingDirectory) {
  const fs::path before = fs::current_path();
  fs::current_path(folder_);
  const auto written = write("replay.replay26");
  // The working directory belongs to the whole process. It is restored before the first assertion,
  // because a failing ASSERT leaves the test at once and TearDown() then deletes the folder.
  fs::current_path(before);
  ASSERT_TRUE(written) << written.error().text;
  EXPECT_EQ(file_text(folder_ / "replay.replay26"), expected_);
  // Exactly one entry: the replay, with no helper file left beside it.
  EXPECT_EQ(std::distance(fs::directory_iterator(folder_), fs::directory_iterator()), 1);
}

TEST_F(ReplayFile, CreatesMissingFoldersTwoLevelsDeep) {
  const fs::path path = folder_ / "outer" / "inner" / "match.replay26";
  const auto written = write(path.string());
  ASSERT_TRUE(written) << written.error().text;
  EXPECT_TRUE(fs::is_directory(folder_ / "outer" / "inner"));
  EXPECT_EQ(file_text(path), expected_);
  // Existing folders are no error.
  ASSERT_TRUE(write((folder_ / "outer" / "second.replay26").string()));
  EXPECT_EQ(file_text(folder_ / "outer" / "second.replay26"), expected_);
}

TEST_F(ReplayFile, ReplacesAnExistingFile) {
  const fs::path path = folder_ / "old.replay26";
  // The old text is three times as long as the replay, so a file overwritten without being
  // shortened would keep a tail of x. The temporary stream closes at the end of this statement,
  // before the replay is written.
  std::ofstream(path) << std::string(expected_.size() * 3, 'x');
  ASSERT_TRUE(write(path.string()));
  EXPECT_EQ(file_text(path), expected_);
}

TEST_F(ReplayFile, FailuresCarryTheOperatingSystemsText) {
  std::ofstream(folder_ / "plain") << "not a folder";
  // The link itself exists but its target does not, so nothing can be created below it.
  fs::create_symlink(folder_ / "missing", folder_ / "dangling");
  struct Case {
    fs::path path;
    const char* expected;
  } cases[] = {
      // mkdir of "plain" meets the file: the path cannot lie below it.
      {folder_ / "plain" / "replay.replay26", "Not a directory (os error 20)"},
      {folder_ / "dangling" / "replay.replay26", "No such file or directory (os error 2)"},
      {folder_ / "plain" / "sub" / "replay.replay26", "Not a directory (os error 20)"},
      {folder_, "Is a directory (os error 21)"},
      // Cut at the NUL byte the path would name "plain" itself.
      {(folder_ / "plain").string() + std::string("\0/replay.replay26", 17),
       "path contains a NUL byte"},
  };
  // The NUL case gives its length of 17 explicitly: the NUL, the slash and 15 characters of file
  // name. Without the length the string would end at the NUL.
  for (const Case& c : cases) {
    const auto written = write(c.path.string());
    ASSERT_FALSE(written) << c.path;
    EXPECT_EQ(written.error().text, c.expected) << c.path;
  }
  // Three of the paths run through this file, and none of the failed writes may have changed it.
  EXPECT_EQ(file_text(folder_ / "plain"), "not a folder");
}

// The replay goes to a regular file or a character device; a FIFO would keep
// open() waiting for a reader, so it and the other special files fail at once.
TEST_F(ReplayFile, SpecialFilesFailAtOnceAndDevNullTakesTheReplay) {
  const std::string fifo = testing::make_fifo(folder_ / "pipe.replay26");
  const std::string fifo_with_reader = testing::make_fifo(folder_ / "read.replay26");
  // O_NONBLOCK lets the read end open without a writer. With a reader present, opening the FIFO
  // for writing would succeed, so this case fails only if the writer looks at the file type.
  const int reader = ::open(fifo_with_reader.c_str(), O_RDONLY | O_NONBLOCK);
  ASSERT_GE(reader, 0);
  struct Case {
    std::string path;
    std::string expected;  // "" when it is written
  } cases[] = {
      {fifo, "not a regular file"},
      {fifo_with_reader, "not a regular file"},
      {testing::make_socket(folder_ / "socket.replay26"), "not a regular file"},
      {"/dev/null", ""},
  };
  for (const Case& c : cases) {
    const auto written = write(c.path);
    EXPECT_EQ(written ? "" : written.error().text, c.expected) << c.path;
  }
  char byte = 0;
  // A read of 0 means the FIFO is empty and no writer has it open; a single written byte would
  // make it 1.
  EXPECT_EQ(::read(reader, &byte, 1), 0);  // nothing was written into it
  ::close(reader);
  // The refused FIFO must still be there, neither deleted nor replaced by a regular file.
  EXPECT_TRUE(fs::is_fifo(fifo));
}

}  // namespace
}  // namespace orlix
