/*
 * Starts the Sentry SDK for the title, either at once or after the analytics hub reports that it
 * is prepared. In the lazy case the hub's first value is taken as the user's consent and decides
 * whether personal data is sent by default. Both ways lead to InternalInitialize, which fills the
 * options in steps and hands them to the SDK last.
 */
#include "orvenna/sentry/SentryService.h"

#include "engine/async/TaskCompletionSource.h"
#include "engine/async/Tasks.h"
#include "engine/reactive/ObservableOperators.h"
#include "engine/scene/RunTitleSettings.h"
#include "orvenna/analytics/AnalyticsService.h"
#include "orvenna/analytics/ProviderDebugPage.h"
#include "orvenna/base/ServiceLocator.h"

namespace Orvenna::Sentry {

namespace {
// The task library's frames are not the application's own.
constexpr const char* kTaskNamespace = "Engine::detail::";
}  // namespace

std::string SentryService::SentryDsnDefault() {
    return Engine::RunTitleSettings().GetString("SentrySettings", "dsn");
}

SentryService::SentryService()
    : Dsn(SentryDsnDefault()), sdk_(std::make_unique<Platform::DesktopSentrySdk>()) {}
SentryService::~SentryService() = default;

Engine::Task<> SentryService::InitializeAsync(std::string dsn, bool isLazy) {
    // A second call returns at once, even while the first is still waiting for the hub, so its
    // return does not mean that the SDK is running.
    if (isInitialized_ || isInitializing_) co_return;
    isInitializing_ = true;
    if (isLazy) {
        auto* hub = Base::Service::ServiceLocator::Get<Analytics::AnalyticsService>();
        if (!hub) throw Engine::InvalidOperationException("The analytics hub could not be made.");
        // The first value is used twice: one subscription initializes the SDK, the other wakes
        // this coroutine. The dsn is captured by copy, so the callback does not depend on the
        // coroutine's frame.
        auto first = hub->OnPreparedAsObservable().First();
        // NOLINTNEXTLINE(cppcoreguidelines-avoid-reference-coroutine-parameters): not a coroutine
        first.Subscribe([this, dsn](bool consented) { InternalInitialize(dsn, consented); })
            .AddTo(*this);
        Engine::TaskCompletionSource<bool> answer;
        first.Subscribe([answer](bool consented) mutable { answer.TrySetResult(consented); })
            .AddTo(*this);
        try {
            // The wait also ends when this object is destroyed, which the caller sees as an
            // OVCoreException.
            co_await Engine::Tasks::WithCancellation(answer.GetTask(), DestroyToken());
        } catch (const Engine::OperationCanceledException&) {
            throw Base::OVCoreException("InitializeAsync was canceled.");
        }
    } else {
        // Nobody has been asked for consent on this path, so it counts as not given.
        InternalInitialize(dsn, false);
    }
    isInitialized_ = true;
    isInitializing_ = false;
}

void SentryService::InternalInitialize(const std::string& dsn, bool isGDPRConsented) {
    AddDebugMenu();
    // Must come before ConfigureInCommon, which copies Dsn into the options. An empty argument
    // keeps the address from the settings.
    if (!dsn.empty()) Dsn = dsn;
    Platform::SentryOptions options;
    ConfigureInCommon(options, isGDPRConsented);
    ConfigureInReleaseBuild(options);
    sdk_->Init(options);
}

void SentryService::ConfigureInCommon(Platform::SentryOptions& options, bool isGDPRConsented) {
    options.inAppExclude.push_back(kTaskNamespace);
    options.dsn = Dsn;
    options.sendDefaultPii = isGDPRConsented;
    const auto& settings = Engine::RunTitleSettings();
    // The two texts are read now and captured by copy, so the hook does not go back to the
    // settings for each event. It tags the event and passes it on, dropping none.
    options.beforeSend = [productName = settings.GetString("ApplicationSettings", "productName"),
                          identifier =
                              settings.GetString("ApplicationSettings", "applicationIdentifier")](
                             Platform::SentryEvent event) {
        event.SetTag("app.product_name", productName);
        event.SetTag("app.identifier", identifier);
        return event;
    };
}

void SentryService::ConfigureInReleaseBuild(Platform::SentryOptions& options) {
    options.environment = "production";
    // About one event in ten is sent.
    options.sampleRate = 0.1;
}
void SentryService::ConfigureInDevelopmentBuild(Platform::SentryOptions& options) {
    options.environment = "development";
    options.sampleRate = 1.0;
}
void SentryService::ConfigureInEditor(Platform::SentryOptions& options) {
    options.environment = "editor";
    options.sampleRate = 1.0;
}

void SentryService::AddDebugMenu() {
    Analytics::AddButtonPage("Sentry",
                             {{"Throw SentryTestException", [] { throw SentryTestException(); }}});
}

}  // namespace Orvenna::Sentry
