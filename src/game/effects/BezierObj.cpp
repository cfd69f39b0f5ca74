/*
 * Carries one pooled icon along its curve. SetTarget arms the flight, and Update then advances the
 * clock, places the icon through PointAt and hands it back to the pool once progress reaches 1.
 */
#include "game/effects/BezierObj.h"

#include "engine/GameObject.h"
#include "engine/Random.h"
#include "engine/World.h"
#include "game/core/ObjectPool.h"
#include "game/core/ToolFormat.h"

namespace game {

void BezierObj::SetTarget(const engine::Vec3& start, const engine::Vec3& final, float delayTime) {
    startPos_ = start;
    finalPos_ = final;
    Reset();
    gameObject()->SetActive(true);
    // Must follow Reset, which zeroes the clock. The delay is kept as negative time: with 0.3 the
    // clock starts at -0.3, and the image stays hidden until it passes 0.
    curTime_ -= delayTime;
    ShowImage(curTime_ > 0);
    randomOffset_ = world().random().Range(-1.0f, 1.0f);
}

void BezierObj::Reset() {
    transform().SetPosition(startPos_);
    curTime_ = 0;
    progress_ = 0;
}

engine::Vec3 BezierObj::PointAt(float t) const {
    engine::Vec3 dir = finalPos_ - startPos_;
    engine::Vec3 bend(randomOffset_ * bendScale, 0, 0);
    return tool::BezierPoint(t, startPos_, startPos_ + dir * 0.2f + bend,
                             startPos_ + dir * 0.8f + bend, finalPos_);
}

void BezierObj::Update() {
    curTime_ += world().time().deltaTime();
    ShowImage(curTime_ > 0);
    // A maxTime of zero or less counts as arrived, which also avoids the division.
    progress_ = maxTime > 0 ? curTime_ / maxTime : 1.0f;
    dir_ = finalPos_ - startPos_;
    transform().SetPosition(PointAt(progress_));
    if (progress_ >= 1) ObjectPool::Instance().Recycle(gameObject());
}

void BezierObj::ShowImage(bool show) {
    engine::GameObject* o = gameObject();
    if (o->childCount() > 0) o->GetChild(0)->SetActive(show);
}

}  // namespace game
