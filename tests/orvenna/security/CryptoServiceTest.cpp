/*
 * Checks the device cipher, the hybrid cipher and the encrypted assets that rest on the latter
 * against results of the openssl command line, so that a mistake shared by both directions of the
 * service can't hide. Helpers hand bytes to openssl through files in a temporary folder and read
 * the result back. The service comes from the locator, so a FrameworkRun must be alive while it is
 * used. For the asset tests a serialized object graph is encrypted with openssl; Parse then
 * decrypts it, rebuilds the object and reconnects its references through a table keyed by guid.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fstream>

#include "engine/scene/SceneObject.h"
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
using Orvenna::Security::EncryptedObjectReference;
using Orvenna::Security::ObjectGraph;
using Testing::FromHex;
using ::testing::HasSubstr;
using Testing::Hex;
using ::testing::Not;
using Testing::Shell;

namespace {

void WriteFile(const std::filesystem::path& file, const Bytes& bytes) {
    std::ofstream out(file, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
}

Bytes ReadFile(const std::filesystem::path& file) {
    const std::string text = Testing::ReadText(file);
    return Bytes(text.begin(), text.end());
}

Bytes Repeat(std::size_t count, std::uint8_t value) {
    return Bytes(count, value);
}

// The device cipher's key, made by the openssl command line: SHA-256 of IV || identifier, folded
// with the mask.
Bytes OpensslDeviceKey(const std::filesystem::path& folder, const Bytes& iv, const std::string& id,
                       const Bytes& mask) {
    Bytes input = iv;
    input.insert(input.end(), id.begin(), id.end());
    WriteFile(folder / "digest-input", input);
    // With -r the line starts with the digest in hex, so its first 64 characters are the 32 bytes
    // of SHA-256.
    const std::string line = Shell("openssl dgst -sha256 -r " + (folder / "digest-input").string());
    const Bytes digest = FromHex(line.substr(0, 64));
    Bytes key(16);
    // Folds 32 bytes to 16: key[0] is digest[0] ^ digest[16] ^ mask[0], and key[15] uses
    // digest[31]. The mask must hold at least 16 bytes.
    for (int i = 0; i < 16; ++i) key[i] = digest[i] ^ digest[i + 16] ^ mask[i];
    return key;
}

// AES-128-CBC with PKCS#7 by the openssl command line.
Bytes OpensslAes(const std::filesystem::path& folder, bool encrypt, const Bytes& input,
                 const Bytes& key, const Bytes& iv) {
    WriteFile(folder / "aes-in", input);
    // -K and -iv give the raw key and IV in hex, so openssl derives nothing from a password and
    // writes no salt header. Its default padding adds 1 to 16 bytes, turning 128 bytes into 144.
    Shell("openssl enc -aes-128-cbc " + std::string(encrypt ? "-e" : "-d") + " -K " + Hex(key) +
          " -iv " + Hex(iv) + " -in " + (folder / "aes-in").string() + " -out " +
          (folder / "aes-out").string());
    return ReadFile(folder / "aes-out");
}

class CryptoServiceTest : public ::testing::Test {
protected:
    CryptoService& Crypto() { return *ServiceLocator::Get<CryptoService>(); }

    // An envelope of "hello" made entirely outside our code, with a fixed IV and filler.
    Bytes OutsideEnvelope() {
        const Bytes input = {'h', 'e', 'l', 'l', 'o'};
        Bytes body = input;
        // Input below 128 bytes is filled up to 128 before encryption. The filler value is free,
        // as the reader drops it by the count in the last byte.
        body.resize(128, 0xAB);
        const Bytes key =
            OpensslDeviceKey(folder.Path(), iv, Testing::FrameworkRun::kDeviceId, mask);
        Bytes envelope = OpensslAes(folder.Path(), true, body, key, iv);
        // The trailer after the ciphertext has 21 bytes: two of filler, the 16-byte IV, two more
        // of filler and the pad count. Here the count is 128 - 5 = 123, and the whole is 144 + 21
        // = 165 bytes.
        envelope.insert(envelope.end(), {0x11, 0x22});
        envelope.insert(envelope.end(), iv.begin(), iv.end());
        envelope.insert(envelope.end(), {0x33, 0x44, 123});
        return envelope;
    }

    // Declared before run, whose data path lies inside it; members are destroyed in reverse, so
    // the run ends while the folder still exists.
    Testing::TemporaryFolder folder;
    Testing::FrameworkRun run{folder.Path() / "data"};
    const Bytes mask = FromHex(Testing::FrameworkRun::kKeyMask);
    const Bytes iv = FromHex("f0e1d2c3b4a5968778695a4b3c2d1e0f");
};

}  // namespace

TEST_F(CryptoServiceTest, ReadsAnEnvelopeMadeByOpenssl) {
    const Bytes envelope = OutsideEnvelope();
    ASSERT_EQ(envelope.size(), 165u);
    EXPECT_EQ(Crypto().DecryptWithinDevice(envelope), (Bytes{'h', 'e', 'l', 'l', 'o'}));
    EXPECT_EQ(CryptoService::GenerateDeviceCipherKey(iv, Testing::FrameworkRun::kDeviceId, mask),
              OpensslDeviceKey(folder.Path(), iv, Testing::FrameworkRun::kDeviceId, mask));
}

TEST_F(CryptoServiceTest, EnvelopesHaveTheirLayoutAndOpensslReadsThem) {
    struct Case {
        std::size_t size;
        std::size_t envelope;
        int padCount;  // -1: random
    };
    // Ciphertext is max(size, 128) plus PKCS#7 padding. Size 1 gives 144 + 21 = 165 with 127
    // filler bytes; 129 pads to 144 without filler, so also 165; 200 pads to 208, giving 229.
    for (const Case c : {Case{1, 165, 127}, Case{127, 165, 1}, Case{128, 165, 0},
                         Case{129, 165, -1}, Case{200, 229, -1}}) {
        SCOPED_TRACE(c.size);
        Bytes input(c.size);
        for (std::size_t i = 0; i < c.size; ++i) input[i] = static_cast<std::uint8_t>(i * 7 + 1);
        const Bytes envelope = Crypto().EncryptWithinDevice(input);
        ASSERT_EQ(envelope.size(), c.envelope);
        if (c.padCount >= 0) EXPECT_EQ(envelope.back(), c.padCount);

        // Length of the ciphertext; the IV starts two bytes after it. For 165 bytes l is 144 and
        // the IV covers offsets 146 to 161.
        const std::size_t l = envelope.size() - 21;
        const Bytes envelopeIv(envelope.begin() + l + 2, envelope.begin() + l + 18);
        const Bytes key =
            OpensslDeviceKey(folder.Path(), envelopeIv, Testing::FrameworkRun::kDeviceId, mask);
        const Bytes body = OpensslAes(
            folder.Path(), false, Bytes(envelope.begin(), envelope.begin() + l), key, envelopeIv);
        // openssl removes the PKCS#7 padding but knows nothing of the filler, so short inputs come
        // back as 128 bytes, of which just the first c.size are compared.
        ASSERT_EQ(body.size(), std::max<std::size_t>(c.size, 128));
        EXPECT_EQ(Bytes(body.begin(), body.begin() + c.size), input);
        EXPECT_EQ(Crypto().DecryptWithinDevice(envelope), input);
    }
}

TEST_F(CryptoServiceTest, EachEnvelopeHasItsOwnIv) {
    const Bytes input = {1, 2, 3};
    const Bytes a = Crypto().EncryptWithinDevice(input), b = Crypto().EncryptWithinDevice(input);
    EXPECT_NE(a, b);
    EXPECT_EQ(Crypto().DecryptWithinDevice(a), input);
    EXPECT_EQ(Crypto().DecryptWithinDevice(b), input);
}

TEST_F(CryptoServiceTest, DamageGivesEmptyOrWrongBytesNeverAnError) {
    const Bytes envelope = OutsideEnvelope();
    const Bytes original = {'h', 'e', 'l', 'l', 'o'};
    for (std::size_t bit = 0; bit < 128; ++bit) {
        Bytes damaged = envelope;
        // size - 19 is the first IV byte. Bit 9, for example, flips the second lowest bit of the
        // second byte. The IV also feeds the key digest, so one flipped bit spoils the whole plain
        // text and not just its first block.
        damaged[envelope.size() - 19 + bit / 8] ^= static_cast<std::uint8_t>(1u << (bit % 8));
        EXPECT_NE(Crypto().DecryptWithinDevice(damaged), original) << bit;
    }
    // A pad count beyond the plain text, a cut ciphertext, a broken block count.
    Bytes padCount = envelope;
    padCount.back() = 200;
    EXPECT_TRUE(Crypto().DecryptWithinDevice(padCount).empty());
    // Offsets count from the end, so the trailer is still found, but 144 - 5 = 139 bytes are no
    // whole number of 16-byte blocks.
    EXPECT_TRUE(Crypto().DecryptWithinDevice(Bytes(envelope.begin() + 5, envelope.end())).empty());
    EXPECT_TRUE(Crypto().DecryptWithinDevice(Repeat(22, 0)).empty());
}

TEST_F(CryptoServiceTest, BadMasksAndShortInputsGiveEmptyWithoutAskingTheDevice) {
    const Bytes envelope = OutsideEnvelope();
    for (std::size_t size : {15u, 17u, 0u}) {
        EXPECT_TRUE(Crypto().EncryptWithinDevice(Bytes{1, 2}, Repeat(size, 1)).empty()) << size;
        EXPECT_TRUE(Crypto().DecryptWithinDevice(envelope, Repeat(size, 1)).empty()) << size;
    }
    EXPECT_TRUE(Crypto().EncryptWithinDevice(Bytes{}).empty());
    // Counted after the calls above, so the comparison covers the 21-byte input alone: a full
    // trailer with no ciphertext, turned away before the device is asked.
    const auto before = run.ServiceLines().size();
    EXPECT_TRUE(Crypto().DecryptWithinDevice(Repeat(21, 7)).empty());
    EXPECT_EQ(run.ServiceLines().size(), before);
    // Every real call asks the device for its identifier anew.
    Crypto().DecryptWithinDevice(envelope);
    ASSERT_EQ(run.ServiceLines().size(), before + 1);
    EXPECT_THAT(run.ServiceLines().back(), HasSubstr(R"("sdk":"device","call":"GetUUID")"));
}

TEST(CryptoServiceDeviceTest, AnEnvelopeFromAnotherDeviceIsEmpty) {
    Testing::TemporaryFolder folder;
    Bytes envelope;
    {
        Testing::FrameworkRun run(folder.Path() / "one");
        envelope = ServiceLocator::Get<CryptoService>()->EncryptWithinDevice(Bytes{9, 8, 7});
        EXPECT_EQ(ServiceLocator::Get<CryptoService>()->DecryptWithinDevice(envelope),
                  (Bytes{9, 8, 7}));
    }
    std::filesystem::create_directories(folder.Path() / "two");
    Testing::WriteText(folder.Path() / "two" / "device-id",
                       "6ba7b810-9dad-41d1-80b4-00c04fd430c8\n");
    Testing::FrameworkRun other(folder.Path() / "two");
    // Inequality covers both outcomes: a wrong key usually leaves bad padding, which gives empty,
    // but by chance the padding can look valid and the result is then other bytes.
    EXPECT_NE(ServiceLocator::Get<CryptoService>()->DecryptWithinDevice(envelope),
              (Bytes{9, 8, 7}));
}

TEST(CryptoServiceSettingsTest, NoMaskConfiguredGivesEmptyBothWays) {
    Testing::TemporaryFolder folder;
    Testing::FrameworkRun run(folder.Path(), "{}");
    auto* crypto = ServiceLocator::Get<CryptoService>();
    EXPECT_TRUE(crypto->EncryptWithinDevice(Bytes{1}).empty());
    // 165 bytes is a valid envelope length, so the empty result comes from the absent mask and not
    // from the size.
    EXPECT_TRUE(crypto->DecryptWithinDevice(Repeat(165, 1)).empty());
    EXPECT_TRUE(crypto->DecryptHybridCipher(Repeat(300, 1), "").empty());
}

// Hybrid data as the asset tool makes it: AES ciphertext, then the AES key in one RSA block made
// with the private key. The key pair is made here; only its public half is given to the service.
class HybridCipherTest : public ::testing::Test {
protected:
    // Runs once per suite. The derived asset fixture is a suite of its own and gets a new key
    // pair, after the teardown of the suite before it has deleted the old one.
    static void SetUpTestSuite() {
        keys = new Testing::TemporaryFolder;
        Shell("openssl genrsa -out " + (keys->Path() / "private.pem").string() +
              " 2048 2>/dev/null");
        Shell("openssl rsa -in " + (keys->Path() / "private.pem").string() + " -pubout -out " +
              (keys->Path() / "public.pem").string() + " 2>/dev/null");
    }
    static void TearDownTestSuite() { delete keys; }
    static std::string PublicPem() { return Testing::ReadText(keys->Path() / "public.pem"); }

    Bytes Make(const Bytes& plain, const Bytes& aesKey, const Bytes& iv) {
        Bytes data = OpensslAes(folder.Path(), true, plain, aesKey, iv);
        WriteFile(folder.Path() / "key.bin", aesKey);
        // Without a digest option pkeyutl pads and signs the 16 key bytes as they are, so the
        // public key can recover them from the block.
        Shell("openssl pkeyutl -sign -inkey " + (keys->Path() / "private.pem").string() +
              " -pkeyopt rsa_padding_mode:pkcs1 -in " + (folder.Path() / "key.bin").string() +
              " -out " + (folder.Path() / "block.bin").string());
        const Bytes block = ReadFile(folder.Path() / "block.bin");
        // ASSERT can't be used in a function that returns a value, so a wrong size is reported and
        // Make goes on.
        EXPECT_EQ(block.size(), 256u);
        data.insert(data.end(), block.begin(), block.end());
        return data;
    }
    std::string Settings() const {
        std::string pem = PublicPem();
        std::string escaped;
        for (char c : pem) escaped += c == '\n' ? std::string("\\n") : std::string(1, c);
        return std::string(R"({"SecuritySettings": {"HybridCipherIV": ")") +
               Testing::FrameworkRun::kHybridIv + R"(", "DefaultRSAKeyName": "key_0",
               "RSAPublicKeys": [")" +
               escaped + R"("]}})";
    }

    static Testing::TemporaryFolder* keys;
    Testing::TemporaryFolder folder;
    const Bytes aesKey = FromHex("00112233445566778899aabbccddeeff");
    const Bytes iv = FromHex(Testing::FrameworkRun::kHybridIv);
};
Testing::TemporaryFolder* HybridCipherTest::keys = nullptr;

TEST_F(HybridCipherTest, DecryptsWithTheConfiguredKeyAndIv) {
    Testing::FrameworkRun run(folder.Path() / "data", Settings());
    auto* crypto = ServiceLocator::Get<CryptoService>();
    const Bytes plain = {'g', 'a', 'm', 'e', ' ', 'd', 'a', 't', 'a'};
    const Bytes data = Make(plain, aesKey, iv);
    EXPECT_EQ(crypto->DecryptHybridCipher(data, ""), plain);
    EXPECT_EQ(crypto->DecryptHybridCipher(data, "key_0", iv), plain);
    EXPECT_NE(crypto->TryGetRSAParameters("key_0"), nullptr);
    EXPECT_EQ(crypto->TryGetRSAParameters("key_0")->BlockSize(), 256);

    // Exactly one RSA block, an unknown key, a wrong AES key: empty.
    EXPECT_TRUE(crypto->DecryptHybridCipher(Bytes(data.end() - 256, data.end()), "").empty());
    EXPECT_TRUE(crypto->DecryptHybridCipher(data, "key_9").empty());
    Bytes wrongKey = Make(plain, FromHex("ffeeddccbbaa99887766554433221100"), iv);
    // Pairs the first ciphertext with a block that holds another AES key. The block itself opens,
    // and the AES padding then fails; plain text, keys and IV are fixed, so this outcome doesn't
    // vary.
    std::copy(data.begin(), data.end() - 256, wrongKey.begin());
    EXPECT_TRUE(crypto->DecryptHybridCipher(wrongKey, "").empty());
    // A block that is no PKCS#1 block of this key is an error, not a result.
    Bytes broken = data;
    // Nine plain bytes make 16 of ciphertext, so data has 272 bytes and offset 172 lies inside the
    // RSA block.
    broken[broken.size() - 100] ^= 0x40;
    EXPECT_THROW(crypto->DecryptHybridCipher(broken, ""), Engine::ArgumentException);
    EXPECT_THROW(crypto->RegisterRSAPublicPem("bad", "not a key"), Engine::ArgumentException);
}

TEST_F(HybridCipherTest, KeysCanBeRegisteredByHand) {
    Testing::FrameworkRun run(folder.Path() / "data", "{}");
    auto* crypto = ServiceLocator::Get<CryptoService>();
    const Bytes data = Make(Bytes{1, 2, 3}, aesKey, iv);
    EXPECT_TRUE(crypto->DecryptHybridCipher(data, "mine", iv).empty());
    crypto->RegisterRSAPublicPem("mine", PublicPem());
    EXPECT_EQ(crypto->DecryptHybridCipher(data, "mine", iv), (Bytes{1, 2, 3}));
    EXPECT_TRUE(crypto->DecryptHybridCipher(data, "mine").empty());  // no IV configured
}

namespace {
using namespace GraphFixture;

// An asset of the sample stage, encrypted for the key pair above, and its reference table.
class EncryptedDataAssetTest : public HybridCipherTest {
protected:
    EncryptedDataAssetTest() {
        Stage stage = SampleStage();
        asset.typeName = Engine::TypeName<Stage>();
        asset.assembly = "tests";
        asset.data = Make(ObjectGraph::Serialize(stage), aesKey, iv);
    }
    Engine::SceneObject& Sprite(const char* name) { return Engine::SceneObject::Create(name); }

    Testing::FrameworkRun run{folder.Path() / "data", Settings()};
    EncryptedDataAsset asset;
};
}  // namespace

TEST_F(EncryptedDataAssetTest, ParseRebuildsTheObjectAndPutsBackItsReferences) {
    Engine::SceneObject& first = Sprite("First");
    Engine::SceneObject& unused = Sprite("Unused");
    EncryptedObjectReference one, spare;
    one.guid = "g-1";
    one.obj = Engine::Handle<Engine::Object>(&first);
    spare.guid = "g-9";
    spare.obj = Engine::Handle<Engine::Object>(&unused);
    asset.objects = {one, spare};

    auto stage = asset.Parse<Stage>();
    ASSERT_NE(stage, nullptr);
    EXPECT_EQ(stage->title, "Ocean");
    EXPECT_EQ(stage->icons[0].Object(), &first);
    EXPECT_EQ(stage->icons[2].Object(), &first);
    EXPECT_EQ(stage->icons[1].Object(), nullptr);  // g-2 has no row
    // The unused row went; the used one counts its two uses.
    ASSERT_EQ(asset.objects.size(), 1u);
    EXPECT_EQ(asset.objects[0].guid, "g-1");
    EXPECT_EQ(asset.objects[0].ReferenceCount(), 2);

    EXPECT_THROW(asset.Parse<Node>(), Engine::InvalidCastException);
    asset.objects.push_back(asset.objects[0]);
    EXPECT_THROW(asset.Parse(), Engine::ArgumentException);
}

TEST_F(EncryptedDataAssetTest, DataThatDoesNotDecryptGivesADefaultObject) {
    // Both values are copied into the list before the loop starts, so assigning asset.data inside
    // doesn't change the second. One is empty, the other an RSA block without ciphertext.
    for (const Bytes& data : {Bytes{}, Bytes(asset.data.end() - 256, asset.data.end())}) {
        asset.data = data;
        auto stage = asset.Parse<Stage>();
        ASSERT_NE(stage, nullptr);
        EXPECT_EQ(stage->id, 0);
        EXPECT_TRUE(stage->icons.empty());
    }
    // With no known type there is nothing to default-construct, so the result is null, although
    // the data fails just as it did in the loop.
    asset.typeName = "Game::Missing";
    EXPECT_EQ(asset.GetSerializeType(), nullptr);
    EXPECT_EQ(asset.Parse(), nullptr);
}

TEST_F(EncryptedDataAssetTest, AGraphThatCannotBeReadGivesNull) {
    Bytes graph = ObjectGraph::Serialize(*std::make_unique<Stage>(SampleStage()));
    // Cut before encryption, so decryption succeeds and the graph reader is what fails. That gives
    // null, in contrast to the default object for data that doesn't decrypt.
    graph.resize(graph.size() - 3);
    asset.data = Make(graph, aesKey, iv);
    EXPECT_EQ(asset.Parse(), nullptr);
}

TEST_F(EncryptedDataAssetTest, TheTableCountsUsesByGuid) {
    Engine::SceneObject& sprite = Sprite("Sprite");
    // Rows are unique by guid, not by object: "a" is added twice and counts 2, while "b" gets its
    // own row for the same sprite.
    asset.AddObject("a", &sprite);
    asset.AddObject("a", &sprite);
    asset.AddObject("b", &sprite);
    ASSERT_EQ(asset.objects.size(), 2u);
    EXPECT_EQ(asset.objects[0].ReferenceCount(), 2);
    asset.RemoveObject("a");
    EXPECT_EQ(asset.objects[0].ReferenceCount(), 1);
    // This removal takes the count from 1 to 0 and drops the row; the unknown guid after it
    // changes nothing.
    asset.RemoveObject("a");
    asset.RemoveObject("zzz");
    ASSERT_EQ(asset.objects.size(), 1u);
    EXPECT_EQ(asset.objects[0].guid, "b");

    EXPECT_THAT(EncryptedDataAsset::GetTargetFields(asset.GetSerializeType()),
                ::testing::ElementsAre("id", "title", "speed", "theme", "layout", "icons", "laps"));
    EXPECT_THAT(EncryptedDataAsset::GetTargetFields(nullptr), ::testing::IsEmpty());
}
