/*
 * Implements two ciphers over one AES-128-CBC helper. The device cipher derives a key from a fresh
 * IV, the device identifier and a mask, then appends the IV and a pad count so that decryption can
 * derive the same key and strip the filler. The hybrid cipher recovers its AES key from the RSA
 * block at the end of the data, using a public key from the name table, which is filled from the
 * settings on demand. A failed AES step gives an empty result, whereas a missing device service, a
 * failing random generator or a malformed RSA block throws.
 */
#include "orvenna/security/CryptoService.h"

#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/rand.h>
#include <openssl/rsa.h>

#include <fmt/format.h>

#include "engine/core/Exception.h"
#include "orvenna/base/DeviceService.h"
#include "orvenna/base/ServiceLocator.h"
#include "orvenna/security/SecuritySettings.h"

namespace Orvenna::Security {

namespace {

// Shorter inputs are filled up to this size, so every input of 1 to 128 bytes gives an envelope of
// the same length: 144 + 21 = 165 bytes.
constexpr std::size_t kBody = 128;
constexpr std::size_t kMask = 16;

// Frees the context on every way out of the cipher helper, early returns included. It must not be
// copied, as both copies would free the same context.
struct CipherContext {
    CipherContext() : context(EVP_CIPHER_CTX_new()) {}
    ~CipherContext() { EVP_CIPHER_CTX_free(context); }
    EVP_CIPHER_CTX* context;
};

// AES-128-CBC with PKCS#7 padding; nullopt when OpenSSL reports a failure (a bad key shows as
// bad padding, a ciphertext of broken blocks likewise).
std::optional<Bytes> Aes(bool encrypt, std::span<const std::uint8_t> input,
                         std::span<const std::uint8_t> key, std::span<const std::uint8_t> iv) {
    // OpenSSL takes the key and IV as bare pointers and reads 16 bytes from each, so other lengths
    // have to be turned away here. This also catches an RSA block whose content is not a 16-byte
    // key.
    if (key.size() != 16 || iv.size() != 16) return std::nullopt;
    CipherContext cipher;
    if (!cipher.context || EVP_CipherInit_ex(cipher.context, EVP_aes_128_cbc(), nullptr, key.data(),
                                             iv.data(), encrypt ? 1 : 0) != 1)
        return std::nullopt;
    // Padding adds at most one block. Encrypting 128 bytes writes 128 in the update and 16 in the
    // final step, and the resize below trims the buffer to what was really written.
    Bytes output(input.size() + 16);
    int written = 0, last = 0;
    if (EVP_CipherUpdate(cipher.context, output.data(), &written, input.data(),
                         static_cast<int>(input.size())) != 1 ||
        EVP_CipherFinal_ex(cipher.context, output.data() + written, &last) != 1)
        return std::nullopt;
    output.resize(static_cast<std::size_t>(written) + static_cast<std::size_t>(last));
    return output;
}

Bytes RandomBytes(std::size_t count) {
    Bytes bytes(count);
    // A count of zero gives an empty result without asking the generator.
    if (count > 0 && RAND_bytes(bytes.data(), static_cast<int>(count)) != 1)
        throw Engine::InvalidOperationException("The system's random generator failed.");
    return bytes;
}

// The identifier goes into the key, so data can be decrypted only while the device service returns
// the same text as at encryption.
std::string DeviceIdentifier() {
    auto* device = Base::Service::ServiceLocator::Get<Base::Device::DeviceService>();
    if (!device) throw Engine::InvalidOperationException("The device service is not available.");
    return device->GetUUID();
}

}  // namespace

std::shared_ptr<RsaPublicKey> RsaPublicKey::FromPem(const std::string& pem) {
    // The BIO reads the caller's text in place without copying it, so it is freed before the text
    // can go away.
    BIO* bio = BIO_new_mem_buf(pem.data(), static_cast<int>(pem.size()));
    EVP_PKEY* key = bio ? PEM_read_bio_PUBKEY(bio, nullptr, nullptr, nullptr) : nullptr;
    BIO_free(bio);
    if (!key || EVP_PKEY_get_base_id(key) != EVP_PKEY_RSA) {
        // Also reached with a null key, which EVP_PKEY_free accepts.
        EVP_PKEY_free(key);
        throw Engine::ArgumentException("The PEM text holds no RSA public key.");
    }
    // The new object takes ownership of the key and frees it in its destructor. The constructor is
    // private, so std::make_shared could not call it.
    return std::shared_ptr<RsaPublicKey>(new RsaPublicKey(key));
}

RsaPublicKey::~RsaPublicKey() {
    EVP_PKEY_free(static_cast<EVP_PKEY*>(key_));
}

int RsaPublicKey::BlockSize() const {
    return EVP_PKEY_get_size(static_cast<EVP_PKEY*>(key_));
}

// The mask must have at least 16 bytes, which both callers check beforehand. The IV goes in before
// the identifier, and changing that order would make existing envelopes undecipherable. For one
// key byte, digest values 0x5A and 0x0F with mask 0xFF give 0x5A ^ 0x0F ^ 0xFF = 0xAA.
Bytes CryptoService::GenerateDeviceCipherKey(std::span<const std::uint8_t> iv,
                                             const std::string& uuid,
                                             std::span<const std::uint8_t> keyMask) {
    Bytes input(iv.begin(), iv.end());
    input.insert(input.end(), uuid.begin(), uuid.end());
    std::uint8_t digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    if (EVP_Digest(input.data(), input.size(), digest, &length, EVP_sha256(), nullptr) != 1 ||
        length != 32)
        throw Engine::InvalidOperationException("SHA-256 failed.");
    Bytes key(16);
    for (std::size_t i = 0; i < 16; ++i)
        key[i] = static_cast<std::uint8_t>(digest[i] ^ digest[i + 16] ^ keyMask[i]);
    return key;
}

Bytes CryptoService::EncryptWithinDevice(std::span<const std::uint8_t> data) {
    const auto mask = SecuritySettings::DeviceCipherKeyMask();
    // Without a configured mask nothing is encrypted and the result is empty.
    if (!mask) return {};
    return EncryptWithinDevice(data, *mask);
}

Bytes CryptoService::DecryptWithinDevice(std::span<const std::uint8_t> data) {
    const auto mask = SecuritySettings::DeviceCipherKeyMask();
    if (!mask) return {};
    return DecryptWithinDevice(data, *mask);
}

Bytes CryptoService::EncryptWithinDevice(std::span<const std::uint8_t> data,
                                         std::span<const std::uint8_t> keyMask) {
    if (data.empty() || keyMask.size() != kMask) return {};
    const std::size_t n = data.size();
    // One generator, in this order: padding or pad count, IV, the two filler pairs.
    const Bytes padding = RandomBytes(n < kBody ? kBody - n : 0);
    // For 100 bytes, 28 filler bytes are added and the count is 28; for 128 bytes it is 0. For 300
    // bytes it is a random value, which decryption ignores because the plain text is longer than
    // 128.
    const std::uint8_t padCount =
        n < kBody ? static_cast<std::uint8_t>(kBody - n) : (n == kBody ? 0 : RandomBytes(1)[0]);
    const Bytes iv = RandomBytes(16);
    const Bytes first = RandomBytes(2);
    const Bytes second = RandomBytes(2);

    Bytes body(data.begin(), data.end());
    body.insert(body.end(), padding.begin(), padding.end());
    const Bytes key = GenerateDeviceCipherKey(iv, DeviceIdentifier(), keyMask);
    auto envelope = Aes(true, body, key, iv);
    if (!envelope) return {};
    // The footer is 2 + 16 + 2 + 1 = 21 bytes and must agree with DeviceCipherFooterLen and the
    // offsets used in decryption.
    envelope->insert(envelope->end(), first.begin(), first.end());
    envelope->insert(envelope->end(), iv.begin(), iv.end());
    envelope->insert(envelope->end(), second.begin(), second.end());
    envelope->push_back(padCount);
    return std::move(*envelope);
}

Bytes CryptoService::DecryptWithinDevice(std::span<const std::uint8_t> data,
                                         std::span<const std::uint8_t> keyMask) {
    // At least one byte must remain before the footer; a remainder that is not whole AES blocks
    // fails later in the cipher.
    if (data.size() <= static_cast<std::size_t>(DeviceCipherFooterLen) || keyMask.size() != kMask)
        return {};
    const std::size_t length = data.size();
    const auto cipherText = data.first(length - DeviceCipherFooterLen);
    // Counted from the end: 16 bytes of IV, 2 of filler and 1 pad count make 19. In a 165-byte
    // envelope the IV starts at 146 and the count is at 164.
    const auto iv = data.subspan(length - 19, 16);
    const std::size_t padCount = data[length - 1];
    const Bytes key = GenerateDeviceCipherKey(iv, DeviceIdentifier(), keyMask);
    auto plain = Aes(false, cipherText, key, iv);
    if (!plain) return {};
    // Plain text above 128 bytes was never filled up, so its last envelope byte is random and must
    // not be taken for a count.
    if (plain->size() > kBody) return std::move(*plain);
    // A pad count beyond the plain text means a damaged envelope.
    if (padCount > plain->size()) return {};
    plain->resize(plain->size() - padCount);
    return std::move(*plain);
}

void CryptoService::InitializeRSA() {
    if (initializedRSA_) return;
    const auto keys = SecuritySettings::RSAPublicKeys();
    if (!keys) return;
    // Runs again on each call until the default name is configured too. A configured key replaces
    // one registered earlier under the same name.
    for (const auto& [name, pem] : *keys) RegisterRSAPublicPem(name, pem);
    const auto defaultName = SecuritySettings::DefaultRSAKeyName();
    if (!defaultName) return;
    defaultRSAKeyName_ = *defaultName;
    initializedRSA_ = true;
}

void CryptoService::RegisterRSAPublicPem(const std::string& keyName, const std::string& pem) {
    try {
        // The PEM text is parsed before the table is touched, so a failure leaves any earlier key
        // of that name in place and adds no empty entry.
        rsaKeyContainer_[keyName] = RsaPublicKey::FromPem(pem);
    } catch (const Engine::ArgumentException&) {
        throw Engine::ArgumentException(
            fmt::format("The RSA key \"{}\" is not an RSA public key in PEM form.", keyName));
    }
}

// The table keeps ownership. Registering the same name again can free the key behind a pointer
// returned earlier.
const RsaPublicKey* CryptoService::TryGetRSAParameters(const std::string& keyName) {
    InitializeRSA();
    auto it = rsaKeyContainer_.find(keyName);
    return it == rsaKeyContainer_.end() ? nullptr : it->second.get();
}

Bytes CryptoService::DecryptRSA(std::span<const std::uint8_t> data, const RsaPublicKey& key) {
    auto* native = static_cast<EVP_PKEY*>(key.Native());
    EVP_PKEY_CTX* context = EVP_PKEY_CTX_new(native, nullptr);
    Bytes output(static_cast<std::size_t>(key.BlockSize()));
    // Passes the buffer's capacity in and receives the content's length back. With a 2048-bit key
    // holding a 16-byte AES key, it goes from 256 to 16.
    std::size_t length = output.size();
    const bool ok =
        context && EVP_PKEY_verify_recover_init(context) == 1 &&
        EVP_PKEY_CTX_set_rsa_padding(context, RSA_PKCS1_PADDING) == 1 &&
        EVP_PKEY_verify_recover(context, output.data(), &length, data.data(), data.size()) == 1;
    EVP_PKEY_CTX_free(context);
    if (!ok) throw Engine::ArgumentException("The RSA block is not a PKCS#1 block of this key.");
    output.resize(length);
    return output;
}

Bytes CryptoService::DecryptHybridCipher(std::span<const std::uint8_t> data,
                                         const std::string& rsaKeyName,
                                         std::optional<std::span<const std::uint8_t>> iv) {
    std::string name = rsaKeyName;
    if (name.empty()) {
        // The default name is empty until the settings have been loaded, so the load must come
        // before the copy.
        InitializeRSA();
        name = defaultRSAKeyName_;
    }
    // Declared at function level because the IV span may point into it until the decryption below.
    std::optional<Bytes> configuredIv;
    if (!iv) {
        configuredIv = SecuritySettings::HybridCipherIV();
        if (!configuredIv) return {};
        iv = std::span<const std::uint8_t>(*configuredIv);
    }
    const RsaPublicKey* key = TryGetRSAParameters(name);
    if (!key) return {};
    const auto k = static_cast<std::size_t>(key->BlockSize());
    if (data.size() <= k) return {};
    // With a 256-byte RSA block, 1280 bytes of data split into 1024 bytes of ciphertext and the
    // final 256 bytes for the key.
    const auto cipherText = data.first(data.size() - k);
    const Bytes aesKey = DecryptRSA(data.last(k), *key);
    auto plain = Aes(false, cipherText, aesKey, *iv);
    return plain ? std::move(*plain) : Bytes{};
}

}  // namespace Orvenna::Security
