// Output files: devices and pipes written in place, files replaced whole, and
// nothing left behind when a write fails.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include "platform/engine/output_file.h"
#include "tests/platform/prefs/temp_dir.h"

namespace md::test {
namespace {

namespace fs = std::filesystem;

// On a FIFO this reads until the writer closes it, so there it has to run in a thread of its own.
std::string ReadAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Sorted because a directory is listed in no fixed order. Comparing the whole list also catches
// files nobody expected, such as a leftover temporary.
std::vector<std::string> Listing(const std::string& dir) {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(dir)) names.push_back(entry.path().filename());
  std::sort(names.begin(), names.end());
  return names;
}

// Gives each test an existing file, an empty folder and a FIFO; the listings below expect just
// these three, plus what the test itself adds.
struct OutputFile : ::testing::Test {
  OutputFile() {
    std::ofstream(tmp.File("old.json")) << "old";
    fs::create_directory(tmp.File("sub"));
    ::mkfifo(tmp.File("pipe").c_str(), 0600);
  }
  TempDir tmp;
};

TEST_F(OutputFile, PathsAreCheckedBeforeAnythingIsWritten) {
  struct Case {
    std::string path;
    std::string says;  // empty: the path can be written
  } cases[] = {
      {tmp.File("new.json"), ""},
      {tmp.File("old.json"), ""},
      {"/dev/null", ""},
      // A FIFO nobody reads: checking it must not open it, which would wait.
      {tmp.File("pipe"), ""},
      {tmp.File("missing/r.json"), "the folder " + tmp.File("missing") + " does not exist"},
      {tmp.File("old.json/r.json"), tmp.File("old.json") + " is not a folder"},
      {tmp.File("sub"), tmp.File("sub") + " is a folder"},
      {tmp.File("sub/"), tmp.File("sub/") + " is a folder"},
      {tmp.File("nothere/"), tmp.File("nothere/") + " names a folder, not a file"},
      {tmp.File("old.json/"), tmp.File("old.json/") + " names a folder, not a file"},
      {"", "no file name given"},
  };
  for (const Case& c : cases) {
    std::string error;
    EXPECT_EQ(CheckOutputPath(c.path, &error), c.says.empty()) << c.path << ": " << error;
    EXPECT_EQ(error, c.says) << c.path;
  }
  // Checking must not create anything: new.json was accepted above but is not in the folder.
  EXPECT_EQ(Listing(tmp.path), (std::vector<std::string>{"old.json", "pipe", "sub"}));
}

TEST_F(OutputFile, AFolderThatCannotBeWrittenInSaysWhy) {
  if (::geteuid() == 0) GTEST_SKIP() << "root may write anywhere";
  // Read and search without write: the folder can be entered, but no file can be created in it.
  fs::permissions(tmp.File("sub"), fs::perms::owner_read | fs::perms::owner_exec);
  std::string error;
  EXPECT_FALSE(CheckOutputPath(tmp.File("sub/r.json"), &error));
  EXPECT_EQ(error, "cannot write in the folder " + tmp.File("sub") + ": Permission denied");
  fs::permissions(tmp.File("sub"), fs::perms::owner_all);
}

TEST_F(OutputFile, AFileIsReplacedWholeKeepingItsPermissions) {
  // Mode 0640 differs from the 0644 a new file commonly gets, so a replacement that forgot to
  // carry the permissions over would show.
  fs::permissions(tmp.File("old.json"),
                  fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
  std::string error;
  ASSERT_TRUE(WriteOutputFile(tmp.File("old.json"), "new", &error)) << error;
  ASSERT_TRUE(WriteOutputFile(tmp.File("fresh.json"), "fresh", &error)) << error;
  EXPECT_EQ(ReadAll(tmp.File("old.json")), "new");
  EXPECT_EQ(ReadAll(tmp.File("fresh.json")), "fresh");
  EXPECT_EQ(fs::status(tmp.File("old.json")).permissions(),
            fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
  EXPECT_EQ(Listing(tmp.path), (std::vector<std::string>{"fresh.json", "old.json", "pipe", "sub"}))
      << "no temporary is left beside them";
}

TEST_F(OutputFile, ALinkKeepsPointingAtTheFileItNames) {
  // The link holds a relative name, which counts from the link's own folder and not from the
  // working directory.
  fs::create_symlink("old.json", tmp.File("link.json"));
  std::string error;
  ASSERT_TRUE(WriteOutputFile(tmp.File("link.json"), "through the link", &error)) << error;
  EXPECT_TRUE(fs::is_symlink(tmp.File("link.json")));
  EXPECT_EQ(ReadAll(tmp.File("old.json")), "through the link");
}

TEST_F(OutputFile, DevicesAreWrittenInPlace) {
  struct Case {
    const char* device;
    std::string says;
  } cases[] = {
      {"/dev/null", ""},
      {"/dev/full", "cannot write /dev/full: No space left on device"},
  };
  for (const Case& c : cases) {
    if (!fs::is_character_file(c.device)) continue;  // a container without the device
    std::string error;
    // /dev/full accepts being opened and refuses every write, so the error has to come from the
    // write itself.
    EXPECT_EQ(WriteOutputFile(c.device, "report", &error), c.says.empty()) << error;
    EXPECT_EQ(error, c.says);
    // A writer that replaced the path with a finished file would leave a regular file here.
    EXPECT_TRUE(fs::is_character_file(c.device)) << c.device << " is still a device";
  }
}

TEST_F(OutputFile, AFifoIsWrittenInPlaceForItsReader) {
  // A Linux pipe holds 65536 bytes by default, so the write has to go on in pieces while the
  // reader empties it.
  const std::string bytes(200000, 'x');  // more than a pipe holds at once
  std::string received;
  // Started first because opening a FIFO for writing waits for a reader. The text is looked at
  // only after the join, when the thread is done with it.
  std::thread reader([&] { received = ReadAll(tmp.File("pipe")); });
  std::string error;
  EXPECT_TRUE(WriteOutputFile(tmp.File("pipe"), bytes, &error)) << error;
  reader.join();
  EXPECT_EQ(received.size(), bytes.size());
  EXPECT_TRUE(fs::is_fifo(tmp.File("pipe")));
}

TEST_F(OutputFile, AFifoWhoseReaderLeftIsAnErrorNotTheEndOfTheProgram) {
  // The reader opens the FIFO, which lets the writer in, and closes it at once. The 200000 bytes
  // cannot all fit in the pipe, so the writer is sure to meet the closed end. By default the
  // SIGPIPE this raises would end the whole test program.
  std::thread reader([&] { ::close(::open(tmp.File("pipe").c_str(), O_RDONLY)); });
  std::string error;
  EXPECT_FALSE(WriteOutputFile(tmp.File("pipe"), std::string(200000, 'x'), &error));
  reader.join();
  EXPECT_EQ(error, "cannot write " + tmp.File("pipe") + ": Broken pipe");
}

// A disk that fills mid-write, played by a file size limit in a child process
// (the limit and its signal would otherwise reach the test runner too).
TEST_F(OutputFile, AWriteThatFailsLeavesTheOldFileAndNoTemporary) {
  // One pass replaces an existing file and the other creates a new one; after both, the folder
  // must look as it did before.
  for (const char* name : {"old.json", "new.json"}) {
    const std::string path = tmp.File(name);
    pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      // The signal for passing the limit ends a process by default. Ignored, it lets the write
      // fail with "File too large" instead.
      std::signal(SIGXFSZ, SIG_IGN);
      // 4096 bytes fit and the 65536 written below do not, so the failure comes after part of the
      // data is out.
      rlimit limit{4096, 4096};
      ::setrlimit(RLIMIT_FSIZE, &limit);
      std::string error;
      // The child reports only through its exit code and leaves with _exit, which skips
      // destructors and exit handlers. A normal exit path could remove the folder the parent still
      // checks.
      bool ok = WriteOutputFile(path, std::string(65536, 'x'), &error);
      ::_exit(!ok && error == "cannot write " + path + ": File too large" ? 0 : 1);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0)
        << name << ": the write failed with its reason";
    EXPECT_EQ(ReadAll(tmp.File("old.json")), "old");
    EXPECT_EQ(Listing(tmp.path), (std::vector<std::string>{"old.json", "pipe", "sub"})) << name;
  }
}

}  // namespace
}  // namespace md::test
