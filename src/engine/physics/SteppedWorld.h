#pragma once

// Private to the physics package.

#include <btBulletDynamicsCommon.h>

namespace Engine::detail {

// Bullet's world, with the passes that visit every object narrowed to the bodies: the course's
// static colliders never move on their own (the world places moved ones itself), and nothing
// sleeps, so islands are not needed and all contacts are solved as one group.
class SteppedWorld final : public btDiscreteDynamicsWorld {
public:
    using btDiscreteDynamicsWorld::btDiscreteDynamicsWorld;

    void updateAabbs() override {
        for (int i = 0; i < m_nonStaticRigidBodies.size(); ++i) {
            updateSingleAabb(m_nonStaticRigidBodies[i]);
        }
    }

protected:
    void saveKinematicState(btScalar timeStep) override {
        for (int i = 0; i < m_nonStaticRigidBodies.size(); ++i) {
            btRigidBody* body = m_nonStaticRigidBodies[i];
            if (body->isKinematicObject()) body->saveKinematicState(timeStep);
        }
    }
    void calculateSimulationIslands() override {}
    void solveConstraints(btContactSolverInfo& info) override {
        bodies_.resize(0);
        for (int i = 0; i < m_nonStaticRigidBodies.size(); ++i) {
            bodies_.push_back(m_nonStaticRigidBodies[i]);
        }
        btDispatcher* dispatcher = getDispatcher();
        const int manifolds = dispatcher->getNumManifolds();
        m_constraintSolver->prepareSolve(bodies_.size(), manifolds);
        if (bodies_.size() > 0) {
            m_constraintSolver->solveGroup(
                &bodies_[0], bodies_.size(),
                manifolds > 0 ? dispatcher->getInternalManifoldPointer() : nullptr, manifolds,
                nullptr, 0, info, m_debugDrawer, dispatcher);
        }
        m_constraintSolver->allSolved(info, m_debugDrawer);
    }

private:
    btAlignedObjectArray<btCollisionObject*> bodies_;
};

}  // namespace Engine::detail
