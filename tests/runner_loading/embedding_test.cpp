// The scripts the engine runs are the exact bytes of their .py files.

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>

#include "embedded/embed_fixture.h"
#include "runner/bots/sandbox_scripts.h"
#include "runner/bots/validation.h"

namespace orlix::runner {
namespace {

// Binary mode keeps the bytes as they are on disk. A file that cannot be opened fails the running
// test through EXPECT_TRUE, yet the function still returns an empty string, since ASSERT cannot be
// used where a value is returned.
std::string file_bytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  EXPECT_TRUE(in.good()) << path;
  return std::string(std::istreambuf_iterator<char>(in), {});
}

TEST(EmbeddedText, KeepsEveryByteOfTheFile) {
  const std::string expected = file_bytes(ORLIX_EMBED_FIXTURE);
  // Without this, an empty fixture would match an empty embedded text and prove nothing.
  ASSERT_GT(expected.size(), 100u);
  EXPECT_EQ(std::string(EMBED_FIXTURE), expected);
  // Reads one position past the end of the view. The comparison above cannot see that byte,
  // because it is outside the view's size.
  EXPECT_EQ(EMBED_FIXTURE.data()[EMBED_FIXTURE.size()], '\0');  // ready for Py_CompileString
}

// Pairs an embedded text with the name of the file it must equal, below the scripts folder.
struct ScriptFile {
  std::string_view text;
  const char* file;
};

TEST(EmbeddedText, ScriptsAreTheirFiles) {
  const std::string folder = ORLIX_RUNNER_SCRIPTS;
  for (const auto& [text, file] : {ScriptFile{VALIDATION_SCRIPT, "validation_script.py"},
                                   ScriptFile{MEMORY_IMPORT_SCRIPT, "memory_import_script.py"},
                                   ScriptFile{THREAD_STUB_SCRIPT, "thread_stub_script.py"},
                                   ScriptFile{LOCKDOWN_SCRIPT, "lockdown_script.py"}}) {
    EXPECT_EQ(std::string(text), file_bytes(folder + "/" + file)) << file;
  }
}

}  // namespace
}  // namespace orlix::runner
