/*
 * Applies AES-256 in counter mode to a whole buffer through OpenSSL's EVP interface. One context
 * serves all chunks of a call and carries the keystream position from each to the next.
 */
#include "runner/bots/source_cipher.h"

#include <openssl/evp.h>

#include <climits>
#include <memory>

#include "game/fault.h"

namespace orlix::runner {

namespace {
struct ContextFree {
  void operator()(EVP_CIPHER_CTX* context) const { EVP_CIPHER_CTX_free(context); }
};
}  // namespace

std::string aes256_ctr(std::string_view data, const SourceKey& key) {
  // OpenSSL's counter mode counts the whole 16-byte block as one big-endian
  // number, carrying across all of it.
  std::unique_ptr<EVP_CIPHER_CTX, ContextFree> context(EVP_CIPHER_CTX_new());
  if (!context ||
      EVP_EncryptInit_ex(context.get(), EVP_aes_256_ctr(), nullptr, key.key.data(), key.counter_block.data()) != 1) {
    fault("AES-256-CTR could not be set up");
  }
  std::string out(data.size(), '\0');
  auto* to = reinterpret_cast<unsigned char*>(out.data());
  const auto* from = reinterpret_cast<const unsigned char*>(data.data());
  std::size_t left = data.size();
  while (left > 0) {
    // EVP_EncryptUpdate takes an int length, so larger input is split: 3000000000 bytes go as
    // 1073741823, 1073741823 and 852516354.
    const int chunk = left > static_cast<std::size_t>(INT_MAX / 2) ? INT_MAX / 2 : static_cast<int>(left);
    int written = 0;
    // Counter mode gives out as many bytes as it takes in, with no padding, so any other count is
    // a failure.
    if (EVP_EncryptUpdate(context.get(), to, &written, from, chunk) != 1 || written != chunk) {
      fault("AES-256-CTR failed");
    }
    to += chunk;
    from += chunk;
    left -= static_cast<std::size_t>(chunk);
  }
  return out;
}

}  // namespace orlix::runner
