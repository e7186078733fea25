/*
 * Looks the remote configuration up through the service locator at each call, so the record keeps
 * no pointer to it.
 */
#include "app/data/SceneRecords.h"

#include "orvenna/base/ServiceLocator.h"
#include "orvenna/game-framework/GFRemoteConfigService.h"

namespace App::Data::Game {

Orvenna::GameFramework::GFRemoteConfigService* GameSceneData::GFFGameAnalyticsRemoteConfigService()
    const {
    return Orvenna::Base::Service::ServiceLocator::Get<
        Orvenna::GameFramework::GFRemoteConfigService>();
}

}  // namespace App::Data::Game
