#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "orvenna/base/Service.h"

namespace Orvenna::Security {

using Bytes = std::vector<std::uint8_t>;

// An RSA public key read from PEM text.
class RsaPublicKey {
public:
    // Throws Engine::ArgumentException when the text holds no RSA public key.
    static std::shared_ptr<RsaPublicKey> FromPem(const std::string& pem);
    ~RsaPublicKey();
    // The modulus length in bytes: the size of one RSA block.
    int BlockSize() const;
    void* Native() const { return key_; }  // the EVP_PKEY

private:
    explicit RsaPublicKey(void* key) : key_(key) {}
    void* key_;
};

// Enciphers short byte strings so that only this application on this device can read them, and
// decrypts the hybrid RSA and AES data of encrypted data assets. Every failure of the device
// cipher is an empty result, never an error.
//
// Envelope of n input bytes (n >= 1), L = 144 for n <= 128, else 16 * (n / 16 + 1):
//   [0, L)        AES-128-CBC, PKCS#7, of the input and, below 128 bytes, 128 - n random bytes
//   [L, L+2)      random    [L+2, L+18)  IV    [L+18, L+20)  random
//   [L+20]        pad count: 128 - n below 128, 0 at 128, random above
// The key is never stored: SHA-256(IV || device identifier as UTF-8) = D, and key byte i is
// D[i] ^ D[i + 16] ^ mask[i], with the 16-byte mask of the security settings.
class CryptoService : public Base::Service::Service<CryptoService> {
public:
    static constexpr int DeviceCipherFooterLen = 21;

    virtual Bytes EncryptWithinDevice(std::span<const std::uint8_t> data);
    virtual Bytes EncryptWithinDevice(std::span<const std::uint8_t> data,
                                      std::span<const std::uint8_t> keyMask);
    virtual Bytes DecryptWithinDevice(std::span<const std::uint8_t> data);
    virtual Bytes DecryptWithinDevice(std::span<const std::uint8_t> data,
                                      std::span<const std::uint8_t> keyMask);

    // Fills the key table from the security settings once; tries again on the next call while
    // the keys or the default name are missing.
    void InitializeRSA();
    // Stores the key under the name, replacing an earlier one; throws Engine::ArgumentException
    // for text that holds no RSA public key.
    void RegisterRSAPublicPem(const std::string& keyName, const std::string& pem);
    // Runs InitializeRSA, then looks the name up; null when there is no such key.
    const RsaPublicKey* TryGetRSAParameters(const std::string& keyName);
    // Recovers the content of one PKCS#1 v1.5 block made with the private key. Throws
    // Engine::ArgumentException when the block is not one.
    static Bytes DecryptRSA(std::span<const std::uint8_t> data, const RsaPublicKey& key);
    // The plain bytes of AES-CBC ciphertext followed by one RSA block holding the 16-byte AES key;
    // an empty array when the key name has no key (empty name: the default key), no IV is given
    // nor configured, the data is not longer than one block, or the AES key or padding is wrong.
    // A block that is not a PKCS#1 block throws as DecryptRSA does.
    Bytes DecryptHybridCipher(std::span<const std::uint8_t> data, const std::string& rsaKeyName,
                              std::optional<std::span<const std::uint8_t>> iv = std::nullopt);

    // The device cipher's key for an IV and a device identifier (for the checks of the format).
    static Bytes GenerateDeviceCipherKey(std::span<const std::uint8_t> iv, const std::string& uuid,
                                         std::span<const std::uint8_t> keyMask);

private:
    bool initializedRSA_ = false;
    std::map<std::string, std::shared_ptr<RsaPublicKey>, std::less<>> rsaKeyContainer_;
    std::string defaultRSAKeyName_;
};

}  // namespace Orvenna::Security
