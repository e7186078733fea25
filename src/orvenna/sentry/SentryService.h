#pragma once

#include <memory>
#include <string>

#include "engine/async/Task.h"
#include "orvenna/base/OVException.h"
#include "orvenna/base/Service.h"
#include "platform/SentrySdk.h"

namespace Orvenna::Sentry {

// What the debug page throws to try the crash reporting.
class SentryTestException : public Base::OVCoreException {
public:
    SentryTestException() : Base::OVCoreException("SentryTestException") {}
};

// Starts crash reporting once. In lazy mode it waits for the analytics hub's consent answer
// and sends personal data only with consent; the first answer fixes that for the run. The
// default DSN is the title setting SentrySettings.dsn.
class SentryService : public Base::Service::SceneObjectService<SentryService> {
public:
    static std::string SentryDsnDefault();

    SentryService();
    ~SentryService() override;

    // An empty `dsn` keeps Dsn. Fails with OVCoreException "InitializeAsync was canceled." when
    // the component is destroyed while a lazy start waits.
    Engine::Task<> InitializeAsync(std::string dsn, bool isLazy);
    virtual void InternalInitialize(const std::string& dsn, bool isGDPRConsented);

    bool IsInitialized() const { return isInitialized_; }
    bool IsInitializing() const { return isInitializing_; }
    Platform::SentrySdk& Sdk() { return *sdk_; }

    std::string Dsn;

private:
    void ConfigureInCommon(Platform::SentryOptions& options, bool isGDPRConsented);
    static void ConfigureInReleaseBuild(Platform::SentryOptions& options);
    static void ConfigureInDevelopmentBuild(Platform::SentryOptions& options);
    static void ConfigureInEditor(Platform::SentryOptions& options);
    void AddDebugMenu();

    std::unique_ptr<Platform::SentrySdk> sdk_;
    bool isInitialized_ = false;
    bool isInitializing_ = false;
};

}  // namespace Orvenna::Sentry
