// A C++ host of the engine for the match tests: it calls run_match itself,
// which, unlike run_game, can play a match on enciphered bot sources; and it
// enciphers the bot folders for such matches.
//
//   match_driver encipher KEY COUNTER FILE...
//     Enciphers each file in place with AES-256 in counter mode: KEY is 64
//     hex digits, COUNTER 32, the first counter block, counted on as one
//     128-bit big-endian number from each file's first byte. Built on the
//     block cipher alone, so it checks the engine's reader instead of
//     repeating it.
//
//   match_driver play PLAYER_A PLAYER_B ENGINE_ROOT MAP REPLAY SEED
//                     [--encrypted] [--keys KEY_A COUNTER_A KEY_B COUNTER_B]
//     Plays one match, in an interpreter of its own, and prints
//     "RESULT {field} {value}" lines; an error out of run_match prints
//     "ERROR {type}: {text}" and exits with 1. A bot that cannot play ends
//     the process with run_match's own exit code (10, 11 or 12).

#include <Python.h>
#include <openssl/evp.h>

#include <array>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "bindings/py_convert/py_error.h"
#include "bindings/py_convert/type_cache.h"
#include "game/fault.h"
#include "runner/match/run_match.h"

namespace {

using orlix::runner::MatchConfig;
using orlix::runner::MatchResult;
using orlix::runner::SourceKey;

constexpr int kUsage = 2;

[[noreturn]] void usage(const std::string& why) {
  std::fprintf(stderr, "match_driver: %s\n", why.c_str());
  std::exit(kUsage);
}

template <std::size_t N>
std::array<std::uint8_t, N> hex_bytes(std::string_view hex) {
  if (hex.size() != 2 * N) usage("expected " + std::to_string(2 * N) + " hex digits: " + std::string(hex));
  std::array<std::uint8_t, N> bytes{};
  for (std::size_t i = 0; i < N; ++i) {
    const std::string pair(hex.substr(2 * i, 2));
    std::size_t used = 0;
    const unsigned long value = std::stoul(pair, &used, 16);
    if (used != 2) usage("not hex: " + std::string(hex));
    bytes[i] = static_cast<std::uint8_t>(value);
  }
  return bytes;
}

SourceKey source_key(std::string_view key, std::string_view counter) {
  return SourceKey{hex_bytes<32>(key), hex_bytes<16>(counter)};
}

// ---- encipher ----

struct ContextFree {
  void operator()(EVP_CIPHER_CTX* context) const { EVP_CIPHER_CTX_free(context); }
};

std::string counter_mode(const std::string& data, const SourceKey& key) {
  std::unique_ptr<EVP_CIPHER_CTX, ContextFree> context(EVP_CIPHER_CTX_new());
  if (!context || EVP_EncryptInit_ex(context.get(), EVP_aes_256_ecb(), nullptr, key.key.data(), nullptr) != 1) {
    throw std::runtime_error("AES-256 could not be set up");
  }
  EVP_CIPHER_CTX_set_padding(context.get(), 0);
  std::array<std::uint8_t, 16> counter = key.counter_block;
  std::string out = data;
  for (std::size_t at = 0; at < out.size(); at += 16) {
    std::array<unsigned char, 16> stream{};
    int written = 0;
    if (EVP_EncryptUpdate(context.get(), stream.data(), &written, counter.data(), 16) != 1 || written != 16) {
      throw std::runtime_error("AES-256 failed");
    }
    for (std::size_t i = 0; i < 16 && at + i < out.size(); ++i) {
      out[at + i] = static_cast<char>(out[at + i] ^ stream[i]);
    }
    // The next counter: plus one, carried from the last byte to the first.
    for (std::size_t i = counter.size(); i-- > 0 && ++counter[i] == 0;) {
    }
  }
  return out;
}

int encipher(const std::vector<std::string>& args) {
  if (args.size() < 2) usage("encipher KEY COUNTER FILE...");
  const SourceKey key = source_key(args[0], args[1]);
  for (std::size_t i = 2; i < args.size(); ++i) {
    std::ifstream in(args[i], std::ios::binary);
    if (!in) usage("cannot read " + args[i]);
    const std::string plain{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    in.close();
    const std::string enciphered = counter_mode(plain, key);
    std::ofstream(args[i], std::ios::binary | std::ios::trunc)
        .write(enciphered.data(), static_cast<std::streamsize>(enciphered.size()));
  }
  return 0;
}

// ---- play ----

void start_python() {
  PyPreConfig preconfig;
  PyPreConfig_InitIsolatedConfig(&preconfig);
#if defined(__SANITIZE_ADDRESS__)
  // Python's own checks on its allocator, as in the embedded test harness.
  // Leaks are not looked for in this process: the interpreter keeps memory
  // to the end (the objects that gc.freeze moved aside, OpenSSL's tables).
  preconfig.allocator = PYMEM_ALLOCATOR_PYMALLOC_DEBUG;
#endif
  PyStatus status = Py_PreInitialize(&preconfig);
  if (PyStatus_Exception(status)) Py_ExitStatusException(status);
  PyConfig config;
  PyConfig_InitIsolatedConfig(&config);
  config.write_bytecode = 0;
  status = PyConfig_SetBytesString(&config, &config.home, ORLIX_PYTHON_HOME);
  if (!PyStatus_Exception(status)) status = Py_InitializeFromConfig(&config);
  PyConfig_Clear(&config);
  if (PyStatus_Exception(status)) Py_ExitStatusException(status);
}

void print_result(const MatchResult& r) {
  const auto line = [](const char* field, const std::string& value) {
    std::printf("RESULT %s %s\n", field, value.c_str());
  };
  line("winner", std::to_string(r.winner));
  line("turns", std::to_string(r.turns));
  line("win_condition", r.win_condition);
  if (r.resign_message) line("resign_message", *r.resign_message);
  line("a_units", std::to_string(r.a_units));
  line("a_buildings", std::to_string(r.a_buildings));
  line("b_units", std::to_string(r.b_units));
  line("b_buildings", std::to_string(r.b_buildings));
  std::fflush(stdout);
}

int play(const std::vector<std::string>& args) {
  if (args.size() < 6) usage("play PLAYER_A PLAYER_B ENGINE_ROOT MAP REPLAY SEED [--encrypted] [--keys ...]");
  MatchConfig config;
  config.player_a = args[0];
  config.player_b = args[1];
  config.engine_root = args[2];
  config.map_path = args[3];
  config.replay = args[4];
  config.seed = std::stoull(args[5]);
  for (std::size_t i = 6; i < args.size(); ++i) {
    if (args[i] == "--encrypted") {
      config.encrypted_sources = true;
    } else if (args[i] == "--keys" && i + 4 < args.size()) {
      config.source_keys = orlix::runner::SourceKeys{source_key(args[i + 1], args[i + 2]),
                                                     source_key(args[i + 3], args[i + 4])};
      i += 4;
    } else {
      usage("unknown option " + args[i]);
    }
  }

  start_python();
  int code = 0;
  try {
    print_result(orlix::runner::run_match(config));
  } catch (const orlix::bindings::PyErrSet&) {
    PyObject* error = PyErr_GetRaisedException();
    std::printf("ERROR %s\n", orlix::bindings::exception_text(error).c_str());
    Py_XDECREF(error);
    code = 1;
  } catch (const orlix::InternalFault& fault) {
    std::printf("ERROR EngineFault: %s\n", fault.what());
    code = 1;
  }
  std::fflush(stdout);
  orlix::bindings::remove_type_cache().reset();
  if (Py_FinalizeEx() < 0) code = 1;
  return code;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) usage("encipher ... | play ...");
  const std::string command = argv[1];
  const std::vector<std::string> args(argv + 2, argv + argc);
  if (command == "encipher") return encipher(args);
  if (command == "play") return play(args);
  usage("unknown command " + command);
}
