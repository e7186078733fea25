#include <benchmark/benchmark.h>

#include "engine/core/Log.h"
#include "orvenna/base/ServiceLocator.h"
#include "orvenna/security/CryptoService.h"
#include "orvenna/settings/SettingsService.h"
#include "support/engine/TemporaryFolder.h"
#include "support/orvenna/FrameworkRun.h"

using Orvenna::Base::Service::ServiceLocator;
using Orvenna::Security::Bytes;
using Orvenna::Security::CryptoService;
using Orvenna::Settings::SettingsKey;
using Orvenna::Settings::SettingsService;

namespace {

// A run over a fresh data folder; every call of the cipher also asks the device for its
// identifier, which writes a line of the service log, as it does in the game.
struct Run {
    Testing::TemporaryFolder folder;
    Testing::FrameworkRun run{folder.Path()};
};

void EncryptWithinDevice(benchmark::State& state) {
    Run run;
    auto* crypto = ServiceLocator::Get<CryptoService>();
    const Bytes input(static_cast<std::size_t>(state.range(0)), 7);
    for (auto _ : state) benchmark::DoNotOptimize(crypto->EncryptWithinDevice(input));
}
BENCHMARK(EncryptWithinDevice)->Arg(4)->Arg(128);

void DecryptWithinDevice(benchmark::State& state) {
    Run run;
    auto* crypto = ServiceLocator::Get<CryptoService>();
    const Bytes envelope = crypto->EncryptWithinDevice(Bytes(4, 7));
    for (auto _ : state) benchmark::DoNotOptimize(crypto->DecryptWithinDevice(envelope));
}
BENCHMARK(DecryptWithinDevice);

// A settings read: the key's digest, the store lookup, Base64 and the envelope.
void SettingsGetInt(benchmark::State& state) {
    Run run;
    auto* settings = ServiceLocator::Get<SettingsService>();
    settings->SetInt(SettingsKey::GDPRStatus, 1);
    for (auto _ : state) benchmark::DoNotOptimize(settings->GetInt(SettingsKey::GDPRStatus, 0));
}
BENCHMARK(SettingsGetInt);

}  // namespace
