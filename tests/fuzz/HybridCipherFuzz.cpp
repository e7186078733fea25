// Hybrid-encrypted data and the encrypted data asset that carries it. The first byte picks the
// form of the rest:
//   even: the asset's data as it is, which no RSA block in it can open: decryption gives an empty
//         result or, for a block that is not a PKCS#1 block, an ArgumentException;
//   odd:  the next byte picks the AES key's length (16 mostly) and the IV's, the one after the
//         asset's type; the rest is the serialized object, enciphered and sealed here with a key
//         pair made at start-up, so that the object graph reader gets arbitrary bytes.
// Decryption gives back exactly the sealed bytes under a 16-byte key and IV and nothing otherwise;
// parsing gives an object of the asset's type (of the graph's, for a type it does not know), a
// default one, or null, and never throws.
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/rsa.h>

#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "fuzz/support/AesEncrypt.h"
#include "fuzz/support/FuzzCheck.h"
#include "orvenna/base/ServiceLocator.h"
#include "orvenna/security/CryptoService.h"
#include "orvenna/security/EncryptedDataAsset.h"
#include "orvenna/security/ObjectGraph.h"
#include "support/engine/TemporaryFolder.h"
#include "support/orvenna/FrameworkRun.h"
#include "support/orvenna/GraphFixture.h"

using Orvenna::Base::Service::ServiceLocator;
using Orvenna::Security::Bytes;
using Orvenna::Security::CryptoService;
using Orvenna::Security::EncryptedDataAsset;
using Orvenna::Security::ObjectGraph;

ORVENNA_REGISTER_SERIALIZABLE(GraphFixture::Stage, "tests");
ORVENNA_REGISTER_SERIALIZABLE(GraphFixture::Layout, "tests");
ORVENNA_REGISTER_SERIALIZABLE(GraphFixture::SpriteRef, "tests");
ORVENNA_REGISTER_SERIALIZABLE(GraphFixture::Node, "tests");

namespace {

const Bytes kAesKey = {0x00, 0x11, 0x22, 0x33, 0x44, 0x55, 0x66, 0x77, 0x88, 0x99, 0xaa,
                       0xbb, 0xcc, 0xdd, 0xee, 0xff, 0x10, 0x20, 0x30, 0x40, 0x50, 0x60,
                       0x70, 0x80, 0x90, 0xa0, 0xb0, 0xc0, 0xd0, 0xe0, 0xf0, 0x01};
// Key and IV lengths to try: right, and the lengths a damaged tool might write.
constexpr std::size_t kLengths[] = {16, 16, 16, 16, 0, 1, 15, 17, 24, 32};

struct Run {
    explicit Run(const std::string& settings) : run(folder.Path(), settings) {}
    Testing::TemporaryFolder folder;
    Testing::FrameworkRun run;
};
Run* run = nullptr;
EVP_PKEY* privateKey = nullptr;
// The RSA block of each AES key length: signing costs a millisecond, so it is done once.
std::map<std::size_t, Bytes> blocks;

std::string PublicPem(EVP_PKEY* key) {
    BIO* bio = BIO_new(BIO_s_mem());
    FUZZ_CHECK(PEM_write_bio_PUBKEY(bio, key) == 1, "writing the public key");
    char* text = nullptr;
    const long length = BIO_get_mem_data(bio, &text);
    std::string pem(text, static_cast<std::size_t>(length));
    BIO_free(bio);
    return pem;
}

// A PKCS#1 v1.5 block of type 1 holding `content`, made with the private key.
Bytes Seal(const Bytes& content) {
    EVP_PKEY_CTX* context = EVP_PKEY_CTX_new(privateKey, nullptr);
    std::size_t length = static_cast<std::size_t>(EVP_PKEY_get_size(privateKey));
    Bytes block(length);
    const bool ok =
        EVP_PKEY_sign_init(context) == 1 &&
        EVP_PKEY_CTX_set_rsa_padding(context, RSA_PKCS1_PADDING) == 1 &&
        EVP_PKEY_sign(context, block.data(), &length, content.data(), content.size()) == 1;
    EVP_PKEY_CTX_free(context);
    FUZZ_CHECK(ok, "sealing an AES key of {} bytes", content.size());
    block.resize(length);
    return block;
}

// Parses the asset and checks what comes back against its contract.
void CheckParse(EncryptedDataAsset& asset, bool mayThrow) {
    std::shared_ptr<Engine::FieldList> parsed;
    const bool returned = Fuzz::Documented<Engine::ArgumentException>(
        "Parsing the asset", [&] { parsed = asset.Parse(); });
    FUZZ_CHECK(returned || mayThrow, "only an RSA block that is not one may fail a parse");
    if (!parsed) return;
    // An asset that names no known type gives the graph's root as it is.
    const Engine::FieldList& root = *parsed;
    if (const auto* type = asset.GetSerializeType())
        FUZZ_CHECK(typeid(root) == *type->type, "the object is of the asset's type");
    for (const auto& row : asset.objects)
        FUZZ_CHECK(row.ReferenceCount() > 0, "a row left unused stays in the table");
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    Engine::Log::SetEchoToStandardError(false);
    privateKey = EVP_RSA_gen(2048);
    FUZZ_CHECK(privateKey, "making the key pair");
    const nlohmann::json settings = {{"SecuritySettings",
                                      {{"HybridCipherIV", Testing::FrameworkRun::kHybridIv},
                                       {"DefaultRSAKeyName", "key_0"},
                                       {"RSAPublicKeys", {PublicPem(privateKey)}}}}};
    run = new Run(settings.dump());
    for (std::size_t length : kLengths)
        blocks.emplace(length, Seal(Bytes(kAesKey.begin(), kAesKey.begin() + length)));
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 3) return 0;
    auto& crypto = *ServiceLocator::Get<CryptoService>();
    EncryptedDataAsset asset;
    const char* types[] = {"GraphFixture::Stage", "GraphFixture::Node", "GraphFixture::Missing"};
    asset.typeName = types[data[2] % 3];
    asset.assembly = "tests";
    for (const char* guid : {"g-1", "g-2", ""}) asset.AddObject(guid, nullptr);

    if (data[0] % 2 == 0) {
        asset.data.assign(data + 1, data + size);
        Bytes plain;
        const bool returned = Fuzz::Documented<Engine::ArgumentException>(
            "Decrypting", [&] { plain = crypto.DecryptHybridCipher(asset.data, ""); });
        FUZZ_CHECK(!returned || plain.empty(), "raw bytes opened with a key nobody else has");
        CheckParse(asset, true);
        return 0;
    }

    const std::size_t keyLength = kLengths[data[1] % std::size(kLengths)];
    const std::size_t ivLength = kLengths[(data[1] / std::size(kLengths)) % std::size(kLengths)];
    const Bytes plain(data + 3, data + size);
    const Bytes iv = Testing::FromHex(Testing::FrameworkRun::kHybridIv);
    const Bytes givenIv(iv.begin(), iv.begin() + std::min<std::size_t>(ivLength, 16));
    // Under a wrong key length the object goes in clear; it must not open either way.
    Bytes sealed = keyLength == 16 ? Fuzz::AesEncrypt(plain, kAesKey, iv) : plain;
    const Bytes& block = blocks.at(keyLength);
    sealed.insert(sealed.end(), block.begin(), block.end());

    const bool opens = keyLength == 16;
    Bytes opened;
    FUZZ_CHECK(Fuzz::Documented<Engine::ArgumentException>(
                   "Decrypting", [&] { opened = crypto.DecryptHybridCipher(sealed, ""); }),
               "a well-formed RSA block never fails");
    FUZZ_CHECK(opened == (opens ? plain : Bytes{}), "decryption gives the sealed bytes");
    FUZZ_CHECK(
        Fuzz::Documented<Engine::ArgumentException>(
            "Decrypting", [&] { opened = crypto.DecryptHybridCipher(sealed, "key_0", givenIv); }),
        "a well-formed RSA block never fails");
    FUZZ_CHECK(opened == (opens && givenIv.size() == 16 ? plain : Bytes{}),
               "decryption with an IV of {} bytes", givenIv.size());

    asset.data = sealed;
    CheckParse(asset, false);

    // What the graph reader accepts, it writes back in a form that reads the same.
    std::unique_ptr<Engine::FieldList> root;
    FUZZ_CHECK(Fuzz::Documented<Engine::Exception>("Reading the graph",
                                                   [&] { root = ObjectGraph::Deserialize(plain); }),
               "the graph reader answers bad bytes with null");
    if (root) {
        const Bytes written = ObjectGraph::Serialize(*root);
        auto again = ObjectGraph::Deserialize(written);
        FUZZ_CHECK(again, "a written graph reads back");
        FUZZ_CHECK(ObjectGraph::Serialize(*again) == written, "a graph reads back unchanged");
    }
    return 0;
}
