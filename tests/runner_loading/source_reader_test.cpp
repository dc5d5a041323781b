// Reading bot sources: module naming, what is left out, links, and the
// deciphering reader with AES-256-CTR.

#include <gtest/gtest.h>
#include <openssl/evp.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "runner/bots/bot_sources.h"
#include "runner/bots/module_name.h"
#include "runner/bots/source_cipher.h"
#include "runner/bots/utf8.h"
#include "support/temp_folder.h"

namespace orlix::runner {
namespace {

namespace fs = std::filesystem;
using testing::TempFolder;

// ---- Module names ----

TEST(ModuleName, FromTheRelativePath) {
  // Only the last `.py` is cut off and the parts are joined with dots, so a/b.c.py gives a.b.c,
  // the same name that a/b/c.py would have. An __init__.py takes the name of its folder, which at
  // the root is the empty text.
  const std::pair<std::vector<std::string>, std::string> cases[] = {
      {{"main.py"}, "main"},
      {{"lib", "util.py"}, "lib.util"},
      {{"lib", "__init__.py"}, "lib"},
      {{"__init__.py"}, ""},
      {{"a", "b.c.py"}, "a.b.c"},
      {{"a", "b", "__init__.py"}, "a.b"},
  };
  for (const auto& [components, name] : cases) EXPECT_EQ(module_name(components), name) << name;
}

// The extension keeps its case, so PY does not equal py. A name that begins with its one dot has
// no extension at all, which is why a file called `.py` is left out by the reader.
TEST(ModuleName, OnlyTheExactPyExtensionIsTaken) {
  EXPECT_EQ(file_extension("x.py"), "py");
  EXPECT_EQ(file_extension("x.PY"), "PY");
  EXPECT_EQ(file_extension("x.pyw"), "pyw");
  EXPECT_EQ(file_extension(".py"), std::nullopt);
  EXPECT_EQ(file_extension("py"), std::nullopt);
  EXPECT_EQ(file_extension("a.b.py"), "py");
}

TEST(Utf8, StrictForms) {
  // One character of each length, from one byte to four.
  EXPECT_TRUE(is_valid_utf8("plain \xc3\xa9 \xe2\x82\xac \xf0\x9f\x98\x80"));
  // In order: a byte that UTF-8 never uses, "/" in an overlong two-byte and three-byte form, the
  // surrogate U+D800, U+110000 just above the highest code point, a sequence cut short, a
  // continuation byte on its own, and a lead byte followed by a byte that does not continue it.
  for (std::string_view bad : {"\xff", "\xc0\xaf", "\xe0\x80\xaf", "\xed\xa0\x80", "\xf4\x90\x80\x80", "\xe2\x82",
                               "\x80", "\xc3("}) {
    EXPECT_FALSE(is_valid_utf8(bad)) << ::testing::PrintToString(std::string(bad));
  }
}

// ---- Plain reader ----

class SourceReader : public ::testing::Test {
 protected:
  // Just the path; the file exists once a test has written it. Its folder `a` is the root of the
  // bot, and the temporary folder above it lies outside.
  std::string entry() const { return (bots_.path() / "a" / "main.py").string(); }
  TempFolder bots_{"orlix_sources"};
};

TEST_F(SourceReader, NamesModulesByTheirPathUnderTheEntryFolder) {
  bots_.write("a/main.py", "import lib.util\n");
  bots_.write("a/lib/__init__.py", "");
  bots_.write("a/lib/util.py", "X = 1\n");
  bots_.write("a/notes.txt", "not python");
  bots_.write("outside.py", "not part of the bot");
  // notes.txt is inside the root but is not Python, and outside.py is Python but lies one folder
  // above the root, so neither has an entry. An empty file still gets one, with empty text.
  EXPECT_EQ(read_bot_sources(entry()),
            (BotSourceMap{{"main", "import lib.util\n"}, {"lib", ""}, {"lib.util", "X = 1\n"}}));
}

// The empty name cannot clash with another module, since other files contribute at least one part
// to theirs.
TEST_F(SourceReader, RootInitIsTheEmptyName) {
  bots_.write("a/__init__.py", "ROOT = True\n");
  bots_.write("a/main.py", "");
  EXPECT_EQ(read_bot_sources(entry()), (BotSourceMap{{"", "ROOT = True\n"}, {"main", ""}}));
}

TEST_F(SourceReader, LeavesOutWhatIsNotUtf8OrNotPython) {
  bots_.write("a/main.py", "ok = 1\n");
  // The single byte e9 followed by a quote is not UTF-8, so the content rules this file out
  // although its name is fine.
  bots_.write("a/latin1.py", "name = '\xe9'\n");
  bots_.write("a/caf\xe9.py", "x = 1\n");
  // The folder's name would be part of the module's name, so a folder that is not UTF-8 takes
  // everything below it out as well.
  bots_.write("a/d\xff/inner.py", "x = 1\n");
  bots_.write("a/upper.PY", "x = 1\n");
  bots_.write("a/window.pyw", "x = 1\n");
  bots_.write("a/.py", "x = 1\n");
  ASSERT_EQ(::mkfifo((bots_.path() / "a" / "pipe.py").c_str(), 0600), 0);  // reading it would block
  // The name ends in .py but leads nowhere. Such a link is passed over and must not end the walk
  // or raise.
  fs::create_symlink(bots_.path() / "a" / "missing.py", bots_.path() / "a" / "dangling.py");
  EXPECT_EQ(read_bot_sources(entry()), (BotSourceMap{{"main", "ok = 1\n"}}));
}

// Folders are walked once, but files are not merged: shared/util.py appears both as shared.util,
// through the folder link, and as linked, through the file link. The links loop and up both lead
// back to the root, which is already being walked, so they add no names.
TEST_F(SourceReader, FollowsFolderLinksAndCutsLoopsShort) {
  bots_.write("a/main.py", "");
  bots_.write("shared/util.py", "U = 1\n");
  bots_.write("a/deep/inner.py", "I = 1\n");
  fs::create_directory_symlink(bots_.path() / "shared", bots_.path() / "a" / "shared");
  fs::create_directory_symlink(bots_.path() / "a", bots_.path() / "a" / "loop");
  // A relative link is resolved from the folder that holds it, so `..` in a/deep means a.
  fs::create_directory_symlink("..", bots_.path() / "a" / "deep" / "up");
  fs::create_symlink(bots_.path() / "shared" / "util.py", bots_.path() / "a" / "linked.py");
  EXPECT_EQ(read_bot_sources(entry()), (BotSourceMap{{"main", ""},
                                                     {"shared.util", "U = 1\n"},
                                                     {"deep.inner", "I = 1\n"},
                                                     {"linked", "U = 1\n"}}));
}

// Level k (0 to 20) holds m.py and, below level 20, the links a and b, both
// to level k + 1: 2^20 link paths lead to level 20, but each level is one
// real folder and is walked once, under the first link the listing gives.
TEST_F(SourceReader, ReadsEachRealFolderOnceWhateverItsLinks) {
  constexpr int kDepth = 20;
  // The level folders lie side by side in the temporary folder; they are nested by the links
  // alone.
  const auto level = [&](int k) { return bots_.path() / ("level" + std::to_string(k)); };
  for (int k = 0; k <= kDepth; ++k) {
    bots_.write(level(k) / "m.py", "LEVEL = " + std::to_string(k) + "\n");
    // The last level gets no links, so every link that is made has a target among the levels.
    if (k == kDepth) break;
    fs::create_directory_symlink(level(k + 1), level(k) / "a");
    fs::create_directory_symlink(level(k + 1), level(k) / "b");
  }
  const BotSourceMap sources = read_bot_sources(level(0) / "m.py");

  // One module per level; level k + 1 is named by level k's folder path and
  // one of its two links.
  ASSERT_EQ(sources.size(), static_cast<std::size_t>(kDepth + 1));
  std::string folder;  // level k's folder path as walked, "a.b.a." and so on
  for (int k = 0; k <= kDepth; ++k) {
    const std::string text = "LEVEL = " + std::to_string(k) + "\n";
    if (k > 0) {
      const bool by_a = sources.contains(folder + "a.m");
      const bool by_b = sources.contains(folder + "b.m");
      // Exactly one of the two names must exist. Both would mean that the folder was walked twice,
      // neither that it was lost, and the path for the next level could not be built in either
      // case.
      ASSERT_NE(by_a, by_b) << "level " << k << " below " << folder;
      // Follows the link that the walk took. If level 1 was reached by a and level 2 by b, the
      // folder text grows from "" to "a." and "a.b.", and level 2's module is a.b.m.
      folder += by_a ? "a." : "b.";
    }
    ASSERT_EQ(sources.count(folder + "m"), 1u) << folder;
    EXPECT_EQ(sources.at(folder + "m"), text) << folder;
  }
}

TEST_F(SourceReader, AFolderReachedAgainAcrossTheTreeAddsNothing) {
  bots_.write("a/main.py", "");
  bots_.write("shared/util.py", "U = 1\n");
  fs::create_directory_symlink(bots_.path() / "shared", bots_.path() / "a" / "first");
  fs::create_directory_symlink(bots_.path() / "shared", bots_.path() / "a" / "second");
  const BotSourceMap sources = read_bot_sources(entry());
  ASSERT_EQ(sources.size(), 2u);
  // Which of the two links wins depends on the order of the directory listing, so the sum is
  // checked and not one of the names.
  EXPECT_EQ(sources.count("first.util") + sources.count("second.util"), 1u);
}

TEST_F(SourceReader, BareEntryPathReadsTheWorkingDirectory) {
  bots_.write("a/main.py", "here = 1\n");
  const fs::path before = fs::current_path();
  // Changes the directory of the whole process, so it is set back right after the read and before
  // any check.
  fs::current_path(bots_.path() / "a");
  const BotSourceMap sources = read_bot_sources("main.py");
  fs::current_path(before);
  // The root follows from the text of the path alone: the working directory has been restored by
  // now, and the answer is still ".".
  EXPECT_EQ(bot_root("main.py"), fs::path("."));
  EXPECT_EQ(sources, (BotSourceMap{{"main", "here = 1\n"}}));
}

// A root that is not there is not an error for the reader; the result is the same as for a folder
// without modules.
TEST_F(SourceReader, MissingRootGivesAnEmptyMap) {
  EXPECT_TRUE(read_bot_sources((bots_.path() / "none" / "main.py").string()).empty());
}

// ---- AES-256-CTR ----

std::string from_hex(std::string_view hex) {
  std::string bytes;
  // Written as i + 1 < size, not i < size - 1, because the size is unsigned and size - 1 would
  // wrap to a huge number for an empty text.
  for (std::size_t i = 0; i + 1 < hex.size(); i += 2) {
    bytes.push_back(static_cast<char>(std::stoi(std::string(hex.substr(i, 2)), nullptr, 16)));
  }
  return bytes;
}

// The text must not hold more than N bytes, because the copy runs to the end of the text and not
// of the array. With fewer, the rest of the array stays zero.
template <std::size_t N>
std::array<std::uint8_t, N> bytes_of(std::string_view hex) {
  const std::string bytes = from_hex(hex);
  std::array<std::uint8_t, N> out{};
  std::copy(bytes.begin(), bytes.end(), out.begin());
  return out;
}

// The 32 bytes are the AES-256 key and the 16 bytes the first counter block. Tests that need
// another counter change a copy.
const SourceKey kNistKey{
    bytes_of<32>("603deb1015ca71be2b73aef0857d77811f352c073b6108d72d9810a30914dff4"),
    bytes_of<16>("f0f1f2f3f4f5f6f7f8f9fafbfcfdfeff"),
};

TEST(Aes256Ctr, NistSp800_38aF55) {
  // Four blocks, so the counter has to advance. It ends in fe ff, and the second block already
  // needs a carry, to ff 00.
  const std::string plain = from_hex(
      "6bc1bee22e409f96e93d7e117393172aae2d8a571e03ac9c9eb76fac45af8e51"
      "30c81c46a35ce411e5fbc1191a0a52eff69f2445df4f9b17ad2b417be66c3710");
  const std::string cipher = from_hex(
      "601ec313775789a5b7a7f504bbf3d228f443e3ca4d62b59aca84e990cacaf5c5"
      "2b0930daa23de94ce87017ba2d84988ddfc9c58db67aada613c2dd08457941a6");
  EXPECT_EQ(aes256_ctr(plain, kNistKey), cipher);
  // The same function deciphers, because CTR mode combines the text with the keystream by XOR, and
  // a second XOR restores it.
  EXPECT_EQ(aes256_ctr(cipher, kNistKey), plain);
  // A short last block uses the start of its keystream block.
  EXPECT_EQ(aes256_ctr(plain.substr(0, 37), kNistKey), cipher.substr(0, 37));
}

// One block of AES-256 itself, to build the expected keystream.
std::string aes256_block(const SourceKey& key, std::string_view block) {
  // ECB mode is used because, for one block, it is the bare cipher with no chaining or counter
  // around it.
  EVP_CIPHER_CTX* context = EVP_CIPHER_CTX_new();
  EVP_EncryptInit_ex(context, EVP_aes_256_ecb(), nullptr, key.key.data(), nullptr);
  // With padding off, 16 bytes in are 16 bytes out, so the update delivers the whole block and no
  // final call is needed. The block must hold at least 16 bytes.
  EVP_CIPHER_CTX_set_padding(context, 0);
  std::string out(16, '\0');
  int written = 0;
  EVP_EncryptUpdate(context, reinterpret_cast<unsigned char*>(out.data()), &written,
                    reinterpret_cast<const unsigned char*>(block.data()), 16);
  EVP_CIPHER_CTX_free(context);
  return out;
}

TEST(Aes256Ctr, CounterOfAllOnesWrapsToZero) {
  SourceKey key = kNistKey;
  key.counter_block.fill(0xff);
  // XOR with zeros leaves the keystream itself, here three blocks of it. The counter goes from all
  // ff to all 00 and then to 1, and the three checks compare the blocks with those counters
  // enciphered directly.
  const std::string zeros(48, '\0');
  const std::string keystream = aes256_ctr(zeros, key);
  EXPECT_EQ(keystream.substr(0, 16), aes256_block(key, std::string(16, '\xff')));
  EXPECT_EQ(keystream.substr(16, 16), aes256_block(key, std::string(16, '\0')));
  EXPECT_EQ(keystream.substr(32, 16), aes256_block(key, std::string(15, '\0') + '\x01'));
}

TEST(Aes256Ctr, CarryRunsAcrossTheWholeBlock) {
  SourceKey key = kNistKey;
  // The low six bytes are all ff, so adding 1 clears them and carries into the seventh byte from
  // the end. A counter that was just 32 bits wide would wrap without reaching it.
  key.counter_block = bytes_of<16>("00000000000000000000ffffffffffff");
  const std::string keystream = aes256_ctr(std::string(32, '\0'), key);
  EXPECT_EQ(keystream.substr(16, 16), aes256_block(key, from_hex("00000000000000000001000000000000")));
}

// Both files are enciphered from the same first counter block, so the reader has to start afresh
// for each file. A keystream that ran on from one file to the next would spoil whichever was read
// second.
TEST_F(SourceReader, DeciphersEveryFileFromItsFirstByte) {
  const std::string main = "from lib import helper\nclass Player:\n    pass\n";
  const std::string helper = "def helper():\n    return 'same keystream, own start'\n";
  bots_.write("a/main.py", aes256_ctr(main, kNistKey));
  bots_.write("a/lib/helper.py", aes256_ctr(helper, kNistKey));
  bots_.write("a/plain.py", "x = 1\n" + std::string(40, 'y'));  // deciphered into bytes that are not UTF-8
  const BotSourceMap sources = read_bot_sources_encrypted(entry(), kNistKey);
  EXPECT_EQ(sources, (BotSourceMap{{"main", main}, {"lib.helper", helper}}));
  // The enciphered main.py is not valid UTF-8, so the plain reader drops it by its usual rule and
  // reports no error.
  EXPECT_EQ(read_bot_sources(entry()).count("main"), 0u);  // the plain reader sees ciphertext
}

// ---- Limits ----

TEST_F(SourceReader, ABotBeyondALimitGivesOnlyTheTooLargeModule) {
  // Five entries: main.py, notes.txt, lib, lib/x.py, lib/y.py; 10 bytes of .py.
  bots_.write("a/main.py", "m = 1\n");
  bots_.write("a/notes.txt", "not read, but listed");
  bots_.write("a/lib/x.py", "");
  bots_.write("a/lib/y.py", "y=1\n");
  const BotSourceMap whole{{"main", "m = 1\n"}, {"lib.x", ""}, {"lib.y", "y=1\n"}};
  // The name of the single module carries the limits themselves, so the expected map has to be
  // built from the same limits as the call.
  const auto too_large = [](SourceLimits limits) {
    return BotSourceMap{{too_large_module(limits), std::string(kTooLargeSource)}};
  };
  struct Case {
    const char* name;
    SourceLimits limits;
    bool fits;
  } cases[] = {
      {"at both limits", {5, 10}, true},
      {"one entry too many", {4, 10}, false},
      {"one byte too many", {5, 9}, false},
      {"no entries allowed", {0, 10}, false},
  };
  for (const Case& c : cases) {
    // Both limits are inclusive: 5 entries and 10 bytes (6 in main.py, 0 in x.py, 4 in y.py) still
    // fit. notes.txt counts as an entry but adds no bytes. Beyond either limit the modules already
    // read are not returned.
    EXPECT_EQ(read_bot_sources(entry(), c.limits), c.fits ? whole : too_large(c.limits)) << c.name;
    // The files are plain text here, so deciphering turns them into noise, and just the presence
    // of the too-large module can be checked. CTR keeps the length, so the same limits are
    // reached.
    EXPECT_EQ(read_bot_sources_encrypted(entry(), kNistKey, c.limits).count(too_large_module(c.limits)),
              c.fits ? 0u : 1u)
        << c.name;
  }
  // Pins the default limits along with the text: 33554432 bytes are 32 * 1024 * 1024.
  EXPECT_EQ(too_large_module({}), "bot folder too large: more than 100000 entries or 33554432 bytes of *");
}

TEST_F(SourceReader, LinkPathsCountOnlyTheirOwnEntries) {
  // Four entries: m.py, the two links, and the linked folder's m.py once.
  bots_.write("a/m.py", "");
  bots_.write("next/m.py", "");
  fs::create_directory_symlink(bots_.path() / "next", bots_.path() / "a" / "x");
  fs::create_directory_symlink(bots_.path() / "next", bots_.path() / "a" / "y");
  // Four entries fit the limit of 4: the linked folder's m.py is counted through one link and not
  // through both. The two modules are m and either x.m or y.m.
  EXPECT_EQ(read_bot_sources(bots_.path() / "a" / "m.py", {4, 100}).size(), 2u);
  EXPECT_EQ(read_bot_sources(bots_.path() / "a" / "m.py", {3, 100}),
            (BotSourceMap{{too_large_module({3, 100}), std::string(kTooLargeSource)}}));
}

TEST_F(SourceReader, AHugeFileIsReadOnlyUpToTheByteLimit) {
  // Sparse: it claims 100 GiB and holds none of it. Reading all of it would
  // take minutes and more memory than there is.
  bots_.write("a/main.py", "");
  const fs::path huge = bots_.write("a/huge.py", "");
  // The number is made a std::uintmax_t before the shift, since 100 << 30 does not fit in a 32-bit
  // int.
  fs::resize_file(huge, std::uintmax_t{100} << 30);
  const SourceLimits limits;
  EXPECT_EQ(read_bot_sources(entry()),
            (BotSourceMap{{too_large_module(limits), std::string(kTooLargeSource)}}));
  // The empty main.py adds nothing, so this one file brings the total to exactly the byte limit,
  // and it must come back whole.
  fs::resize_file(huge, limits.bytes);  // exactly the limit: NUL bytes are UTF-8
  const BotSourceMap sources = read_bot_sources(entry());
  ASSERT_EQ(sources.count("huge"), 1u);
  EXPECT_EQ(sources.at("huge").size(), limits.bytes);
}

}  // namespace
}  // namespace orlix::runner
