#pragma once

#include <memory>

#include "engine/reactive/Subscription.h"
#include "orvenna/base/Service.h"
#include "orvenna/view/input/AndroidBackKeySubject.h"

namespace Orvenna::View::Input {

// The device's back key (Escape on the desktop), polled at the update phase of every frame and
// handed to the one subscriber of the highest priority. Scene scripts subscribe at 0, dialogs at
// their band's priority. Made on first use; needs a running runtime.
class AndroidBackKeyService : public Base::Service::Service<AndroidBackKeyService> {
public:
    AndroidBackKeyService();
    ~AndroidBackKeyService() override;

    IAndroidBackKeyObservable& OnAndroidBackKeyDownAsObservable() { return *onAndroidBackKeyDown_; }
    AndroidBackKeySubject& Subject() { return *onAndroidBackKeyDown_; }

private:
    std::shared_ptr<AndroidBackKeySubject> onAndroidBackKeyDown_;
    Engine::Subscription disposable_;
};

}  // namespace Orvenna::View::Input
