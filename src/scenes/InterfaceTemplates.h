#pragma once

#include <string>
#include <vector>

#include "engine/World.h"

class Compliment;
class CProgress;
class DialogController;
class ScoreNumber;

// Names of the interface templates.
inline constexpr const char* DIALOG_PAUSE = "Dialog_Pause";
inline constexpr const char* DIALOG_PROMOTE_QUIT = "Dialog_PromoteQuit";
inline constexpr const char* DIALOG_COMPLETE = "Dialog_Complete";
inline constexpr const char* DIALOG_YES_NO = "Dialog_YesNo";
inline constexpr const char* DIALOG_OK = "Dialog_Ok";
inline constexpr const char* PLAY_DIALOG_MANAGER = "DialogManager_Play";
inline constexpr const char* HUD_SCORE = "Hud_Score";
inline constexpr const char* HUD_COMPLIMENT = "Hud_Compliment";
inline constexpr const char* BONUS_TEXT = "BonusText";
inline constexpr const char* SCORE_SPARK = "ScoreSpark";

// Registers the dialogs, the play screen's score bar and compliment badge, the bonus label and
// the score spark.
void RegisterInterfaceTemplates(TemplateRegistry& templates);

// The play scene's dialog templates, indexed by DialogType value ("" where it has none).
std::vector<std::string> PlayDialogTemplates();

// What BuildPlayInterface made.
struct PlayInterface {
  DialogController* dialogs = nullptr;
  ScoreNumber* score = nullptr;
  CProgress* progress = nullptr;
  Compliment* compliment = nullptr;
  GameObject* scoreTarget = nullptr;  // where bonus points fly to
};

// Copies the play screen's interface into the world (the dialog manager with its overlay, the
// score bar, the compliment badge), gives `controller` the score-flight effect, and points the
// scene's MonoUtils (when there is one) at the score target and the bonus label template.
PlayInterface BuildPlayInterface(World& world, GameObject& controller);
