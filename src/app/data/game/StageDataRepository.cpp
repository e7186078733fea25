/*
 * Answers lookups in two tables, the stages and the computer cars' speeds, each held by an
 * instance that the current runtime keeps. Initialize has to hand in the stage list first, since
 * the stage lookups read it through Master(), which throws without it. The racing order is a
 * separate list, filtered against the stage list whenever a position in it is asked for.
 */
#include "app/data/game/StageDataRepository.h"

#include <algorithm>

#include "engine/core/Exception.h"
#include "engine/core/Random.h"
#include "engine/scene/Runtime.h"
#include "orvenna/game-framework/GFRemoteConfigService.h"
#include "orvenna/game-framework/RequireService.h"

namespace App::Data::Game {
namespace {

// The order the remote configuration holds (its default when nothing was fetched).
std::vector<int> RemoteStageOrder() {
    return Orvenna::GameFramework::RequireService<Orvenna::GameFramework::GFRemoteConfigService>()
        .GetStageOrderList();
}

}  // namespace

StageDataRepository& StageDataRepository::Instance() {
    return Engine::Runtime::Current().Static<StageDataRepository>();
}

void StageDataRepository::Initialize(const StageSceneList& data) {
    Initialize(data.Stages());
}

void StageDataRepository::Initialize(std::vector<StageSceneList::StageSceneData> stages) {
    master_ = std::move(stages);
    envObjects_.clear();
}

const std::vector<StageSceneList::StageSceneData>& StageDataRepository::Master() const {
    // A list that was handed in empty passes here; lookups in it then find nothing and fall back
    // to the defaults.
    if (!master_) throw Engine::InvalidOperationException("the stage list was never handed in");
    return *master_;
}

void StageDataRepository::LoadStageOrderList() {
    const std::vector<int> order = orderSource_ ? orderSource_() : RemoteStageOrder();
    // Collected apart and moved in at the end, so an exception on the way leaves the former order
    // whole. Repeated ids stay: order 3, 9, 1, 3 with stages 1 to 3 becomes 3, 1, 3.
    std::vector<int> kept;
    for (int id : order) {
        if (ExistStage(id)) kept.push_back(id);
    }
    orderList_ = std::move(kept);
}

int StageDataRepository::GetStageId(int index) {
    LoadStageOrderList();
    if (index < 0) throw Engine::ArgumentOutOfRangeException("a stage order position is negative");
    // With the order 3, 1, 2, index 1 gives 1 and index 5 falls through to the first id, 3.
    if (index < static_cast<int>(orderList_.size())) return orderList_[index];
    if (orderList_.empty()) {
        throw Engine::InvalidOperationException("no id of the stage order is in the stage list");
    }
    return orderList_.front();
}

bool StageDataRepository::ExistStage(int stageId) const {
    return GetStageData(stageId) != nullptr;
}

// The first entry wins when two share an id. The pointer leads into master_, so it must not be
// kept across an Initialize.
const StageSceneList::StageSceneData* StageDataRepository::GetStageData(int stageId) const {
    for (const auto& entry : Master()) {
        if (entry.stageId == stageId) return &entry;
    }
    return nullptr;
}

StageTheme StageDataRepository::GetStageTheme(int stageId) const {
    const auto* entry = GetStageData(stageId);
    return entry ? entry->theme : DefaultStageTheme;
}

std::string StageDataRepository::GetSceneName(int stageId) const {
    const auto* entry = GetStageData(stageId);
    return entry ? entry->sceneName : DefaultSceneName;
}

const std::vector<StageSceneList::StageSceneData>& StageDataRepository::GetStageDataList() const {
    return Master();
}

NPCStatusDataRepository& NPCStatusDataRepository::Instance() {
    return Engine::Runtime::Current().Static<NPCStatusDataRepository>();
}

void NPCStatusDataRepository::Initialize(const NPCStatusDataList& data) {
    Initialize(data.NPCStatusDatas());
}

void NPCStatusDataRepository::Initialize(std::vector<NPCStatusDataList::NPCStatusData> rows) {
    rows_ = std::move(rows);
}

const NPCStatusDataList::NPCStatusData& NPCStatusDataRepository::Row(int level) const {
    // Without this check clamp would get an upper bound of -1, below its lower one, which is
    // undefined.
    if (rows_.empty()) throw Engine::ArgumentOutOfRangeException("the speed table is empty");
    const int r = Engine::Runtime::Current().GetRandom().Range(0, 3);
    // With five rows, level 4 gives row 2, 3 or 4, level 0 gives row 0 for each draw, and level 9
    // gives row 4.
    const int row = std::clamp(level + r - 2, 0, static_cast<int>(rows_.size()) - 1);
    return rows_[static_cast<std::size_t>(row)];
}

// The three getters draw separately, so values fetched one after another may come from different
// rows.
int NPCStatusDataRepository::GetStartSpeed(int level) const {
    return Row(level).startSpeed;
}
int NPCStatusDataRepository::GetMinSpeed(int level) const {
    return Row(level).minSpeed;
}
int NPCStatusDataRepository::GetMaxSpeed(int level) const {
    return Row(level).maxSpeed;
}

}  // namespace App::Data::Game
