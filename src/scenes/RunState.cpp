/*
 * Puts the static fields of several gameplay classes back to fixed values by plain assignment;
 * another static that play changes has to be added here too, or its value carries over into the
 * next level of the same process.
 */
#include "scenes/RunState.h"

#include "chain/GameState.h"
#include "chain/SessionLinks.h"
#include "chain/Sphere.h"
#include "chain/SphereController.h"
#include "scenes/Palette.h"
#include "session/CompleteDialog.h"

void ResetRunState() {
  GameState::Init();
  GameState::pauseGame = false;
  Sphere::soluongbang = 0;
  SphereController::lastSphere = 0;
  SphereController::sameSpheres = 0;
  SphereController::currentTypes.clear();
  SphereController::attacks = Attacks();
  SphereController::endPausedTime = 0;
  SphereController::endBackwardingTime = 0;
  SphereController::isPausing = false;
  FlowerLink::flowerbosterNobom = false;
  FlowerLink::flowerdanNobom = false;
  CompleteDialog::adsadmob = 1;
  ColorSymbols::enabled = false;
}
