#pragma once

#include "orvenna/base/Service.h"

namespace App::Services {

// Three of the game's cues as a framework service: vibration first, then the sound.
class AVPlayerService : public Orvenna::Base::Service::Service<AVPlayerService> {
public:
    void Tap();
    void DialogOpen();
    void DialogClose();
};

}  // namespace App::Services
