#include "frontend/devices/md5_hex.h"

// OpenSSL 3 deprecates the MD5_* calls, which are the ones this program uses.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"
#include <openssl/md5.h>

#include "platform/hex.h"

std::string Md5Hex(const std::string& text) {
  MD5_CTX context;
  unsigned char digest[MD5_DIGEST_LENGTH];
  if (!MD5_Init(&context) || !MD5_Update(&context, text.data(), text.size()) ||
      !MD5_Final(digest, &context))
    return text;
  return HexText(digest, sizeof digest);
}
#pragma GCC diagnostic pop
