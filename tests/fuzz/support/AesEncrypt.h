#pragma once

#include <openssl/evp.h>

#include <cstdint>
#include <vector>

#include "fuzz/support/FuzzCheck.h"

namespace Fuzz {

// AES-128-CBC with PKCS#7 padding, as the tools that make the readers' input encipher it. The key
// and IV are 16 bytes each.
inline std::vector<std::uint8_t> AesEncrypt(const std::vector<std::uint8_t>& plain,
                                            const std::vector<std::uint8_t>& key,
                                            const std::vector<std::uint8_t>& iv) {
    EVP_CIPHER_CTX* context = EVP_CIPHER_CTX_new();
    std::vector<std::uint8_t> out(plain.size() + 16);
    int written = 0, last = 0;
    const bool ok =
        EVP_EncryptInit_ex(context, EVP_aes_128_cbc(), nullptr, key.data(), iv.data()) == 1 &&
        EVP_EncryptUpdate(context, out.data(), &written, plain.data(),
                          static_cast<int>(plain.size())) == 1 &&
        EVP_EncryptFinal_ex(context, out.data() + written, &last) == 1;
    EVP_CIPHER_CTX_free(context);
    FUZZ_CHECK(ok, "enciphering {} bytes", plain.size());
    out.resize(static_cast<std::size_t>(written + last));
    return out;
}

}  // namespace Fuzz
