#pragma once
// AES-256 in counter mode over one whole file.

#include <string>
#include <string_view>

#include "runner/bots/bot_sources.h"

namespace orlix::runner {

// XORs `data` with the keystream of `key`: block i of the file with the
// encryption of counter_block + i (the 16 bytes as one 128-bit big-endian
// number, wrapping at 2^128). The same call enciphers and deciphers; every
// call starts the keystream afresh.
std::string aes256_ctr(std::string_view data, const SourceKey& key);

}  // namespace orlix::runner
