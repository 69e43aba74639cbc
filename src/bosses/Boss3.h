#pragma once

#include "bosses/Tower.h"
#include "session/BossRecordTaker.h"

// The fire tower of a boss level's record: every `fireInterval` seconds a fire shot that puts
// a protective layer on a chain ball it crosses ("Boss3Fire").
class Boss3 : public Tower, public BossRecordTaker {
 public:
  float fireInterval = 8;

  // The record's boss3_ fire interval and speed (the session places and turns it).
  void TakeRecordSettings(BossSlot slot, const Attacks& record) override;

 protected:
  float Period() const override { return fireInterval; }
  int MinAngle() const override { return -60; }
  int MaxAngle() const override { return 60; }
  std::string ShotTemplate() const override;
  void OnThrow() override;
};
