/*
 * Answers configuration reads from the Firebase SDK once a fetch and an activation have both
 * succeeded, and from the caller's boxed default until then. FetchAsync and ActivateFetchedAsync
 * set one flag apiece; IsRemoteDataReady joins them with the UseRemoteData switch and the key's
 * presence. The typed getters share one template that asks IsRemoteDataReady first and logs what
 * it answers. A successful fetch also publishes the values to observers, after activation. The
 * conversions of a default are free functions, so that other back-ends can use them too.
 */
#include "orvenna/firebase/FirebaseRemoteConfigService.h"

#include <fmt/format.h>

#include <algorithm>

#include "engine/async/Tasks.h"
#include "engine/core/Exception.h"
#include "engine/core/Log.h"
#include "engine/core/Parse.h"

namespace Orvenna::Firebase::RemoteConfig {

namespace {
const char* TrueFalse(bool value) {
    return value ? "True" : "False";
}
}  // namespace

// The pointer form of any_cast gives null on a mismatch instead of throwing, so the types can be
// tried in turn. The held type must match exactly: a double or a bare string literal (a const
// char*) matches none of them and ends in the exception.
bool ToBool(const std::any& value) {
    if (const bool* b = std::any_cast<bool>(&value)) return *b;
    if (const int* i = std::any_cast<int>(&value)) return *i != 0;
    if (const std::string* s = std::any_cast<std::string>(&value)) return Engine::Parse::Bool(*s);
    throw Engine::InvalidCastException("The default cannot be read as a bool.");
}
// A bool counts as 1 or 0. A double is not truncated but ends in the exception.
int ToInt(const std::any& value) {
    if (const int* i = std::any_cast<int>(&value)) return *i;
    if (const bool* b = std::any_cast<bool>(&value)) return *b ? 1 : 0;
    if (const std::string* s = std::any_cast<std::string>(&value)) return Engine::Parse::Int32(*s);
    throw Engine::InvalidCastException("The default cannot be read as an int.");
}
// Unlike ToInt this takes no bool; an int widens without loss.
double ToDouble(const std::any& value) {
    if (const double* d = std::any_cast<double>(&value)) return *d;
    if (const int* i = std::any_cast<int>(&value)) return *i;
    if (const std::string* s = std::any_cast<std::string>(&value)) return Engine::Parse::Double(*s);
    throw Engine::InvalidCastException("The default cannot be read as a double.");
}
// An empty std::any gives an empty text here, while the other three conversions throw on it. A
// bool becomes "True" or "False" with a capital.
std::string ToText(const std::any& value) {
    if (const std::string* s = std::any_cast<std::string>(&value)) return *s;
    if (const bool* b = std::any_cast<bool>(&value)) return TrueFalse(*b);
    if (const int* i = std::any_cast<int>(&value)) return std::to_string(*i);
    if (const double* d = std::any_cast<double>(&value)) return fmt::format("{}", *d);
    if (!value.has_value()) return {};
    throw Engine::InvalidCastException("The default cannot be read as a text.");
}

FirebaseRemoteConfigService::FirebaseRemoteConfigService()
    : UseRemoteData(UseRemoteDataDefault),
      sdk_(std::make_unique<Platform::DesktopFirebaseRemoteConfig>()) {}
FirebaseRemoteConfigService::~FirebaseRemoteConfigService() = default;

// A second call returns at once and so keeps the state of an earlier fetch. The first call takes
// UseRemoteDataDefault as it is now, so a value given to UseRemoteData between construction and
// this call is lost.
void FirebaseRemoteConfigService::Initialize() {
    if (isInitialized_) return;
    Engine::Log::Info("Initialize");
    isFetched_ = false;
    isActivated_ = false;
    isInitialized_ = true;
    UseRemoteData = UseRemoteDataDefault;
}

Engine::Task<bool> FirebaseRemoteConfigService::FetchAsync() {
    Engine::Log::Info("FetchAsync");
    if (!UseRemoteData) {
        Engine::Log::Info("UseRemoteData is set false, so Fetch is ignored.");
        co_return false;
    }
    // The code after the wait uses members, so the wait is bound to this service's own token.
    const auto token = DestroyToken();
    const bool fetched = co_await Engine::Tasks::WithCancellation(sdk_->FetchAsync(), token);
    if (!fetched) co_return false;
    // On a first fetch reads still get defaults here, because isActivated_ is false until the next
    // step is through. On a later fetch both flags are still true from before, so reads go on
    // answering remote values meanwhile, and also when that fetch fails.
    isFetched_ = true;
    // Activation comes before publishing: if it throws, the loop is skipped and observers receive
    // nothing from this fetch.
    co_await ActivateFetchedAsync();
    for (const std::string& key : sdk_->Keys()) {
        auto value = sdk_->GetValue(key);
        // The subject replays, so an observer that subscribes after the fetch still receives
        // parameters. A key without a value is published with a default-constructed one.
        onFetched_.OnNext(std::make_shared<const FirebaseRemoteConfigParameter>(
            key, value ? *value : Platform::RemoteConfigValue{}));
    }
    co_return true;
}

Engine::Task<bool> FirebaseRemoteConfigService::Fetch() {
    co_return co_await FetchAsync();
}

Engine::Task<> FirebaseRemoteConfigService::ActivateFetchedAsync() {
    Engine::Log::Info("ActivateFetchedAsync");
    co_await Engine::Tasks::WithCancellation(sdk_->ActivateAsync(), DestroyToken());
    isActivated_ = true;
}

// Does not wait: the activation may still be running on return, and isActivated_ turns true when
// it is done.
void FirebaseRemoteConfigService::ActiveFetched() {
    ActivateFetchedAsync().Forget();
}

// The keys are held in a local so that begin and end belong to the same container.
bool FirebaseRemoteConfigService::ExistKey(const std::string& key) const {
    const auto keys = sdk_->Keys();
    return std::find(keys.begin(), keys.end(), key) != keys.end();
}

// The key search stands last, so the SDK's keys are not listed while a flag already rules remote
// data out.
bool FirebaseRemoteConfigService::IsRemoteDataReady(const std::string& key) const {
    return UseRemoteData && isFetched_ && isActivated_ && ExistKey(key);
}

namespace {
// The SDK's value is dereferenced without a test, which relies on IsRemoteDataReady having just
// found the key. The default is converted in the fallback path alone, so one of an unsuitable type
// throws when remote data is not ready and goes unnoticed otherwise.
template <class T, class Remote, class Default, class Show>
T Read(const FirebaseRemoteConfigService& service, Platform::FirebaseRemoteConfig& sdk,
       std::string_view kind, const std::string& key, const std::any& defaultValue, Remote remote,
       Default fallback, Show show) {
    if (service.IsRemoteDataReady(key)) {
        T value = remote(*sdk.GetValue(key));
        Engine::Log::Info("GetData: Get{} key={}, value={}, useRemote={}", kind, key, show(value),
                          TrueFalse(service.UseRemoteData));
        return value;
    }
    T value = fallback(defaultValue);
    Engine::Log::Info("GetData: Get{} key={}, value={} (default), useRemote={}", kind, key,
                      show(value), TrueFalse(service.UseRemoteData));
    return value;
}
// Serves int, double and text; GetBool brings its own lambda because fmt would write "true" where
// the log uses "True".
auto Plain = [](const auto& v) { return fmt::format("{}", v); };
}  // namespace

bool FirebaseRemoteConfigService::GetBool(const std::string& key, const std::any& defaultValue) {
    return Read<bool>(
        *this, *sdk_, "Bool", key, defaultValue,
        [](const Platform::RemoteConfigValue& v) { return v.BooleanValue(); }, ToBool,
        [](bool v) { return std::string(TrueFalse(v)); });
}
int FirebaseRemoteConfigService::GetInt(const std::string& key, const std::any& defaultValue) {
    return Read<int>(
        *this, *sdk_, "Int", key, defaultValue,
        [](const Platform::RemoteConfigValue& v) {
            // Keeps the low 32 bits instead of failing on a large number: 4294967297 becomes 1,
            // and 2147483648 becomes -2147483648.
            return static_cast<int>(static_cast<std::uint32_t>(v.LongValue()));
        },
        ToInt, Plain);
}
double FirebaseRemoteConfigService::GetDouble(const std::string& key,
                                              const std::any& defaultValue) {
    return Read<double>(
        *this, *sdk_, "Double", key, defaultValue,
        [](const Platform::RemoteConfigValue& v) { return v.DoubleValue(); }, ToDouble, Plain);
}
std::string FirebaseRemoteConfigService::GetString(const std::string& key,
                                                   const std::any& defaultValue) {
    return Read<std::string>(
        *this, *sdk_, "String", key, defaultValue,
        [](const Platform::RemoteConfigValue& v) { return v.StringValue(); }, ToText, Plain);
}

}  // namespace Orvenna::Firebase::RemoteConfig
