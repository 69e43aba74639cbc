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
inline constexpr const char* DIALOG_QUIT_GAME = "Dialog_QuitGame";
inline constexpr const char* DIALOG_RATE = "Dialog_Rate";
inline constexpr const char* DIALOG_SHOP = "Dialog_Shop";
inline constexpr const char* PLAY_DIALOG_MANAGER = "DialogManager_Play";
// The dialog manager of the home and map scenes.
inline constexpr const char* MENU_DIALOG_MANAGER = "DialogManager_Menu";
inline constexpr const char* HUD_SCORE = "Hud_Score";
inline constexpr const char* HUD_COMPLIMENT = "Hud_Compliment";
inline constexpr const char* BONUS_TEXT = "BonusText";
inline constexpr const char* SCORE_SPARK = "ScoreSpark";
inline constexpr const char* TOAST = "Toast";
inline constexpr const char* GUIDE_BEAT_BOSS = "Guide_BeatBoss2";
inline constexpr const char* GUIDE_SWITCH_BALLS = "Guide_SwitchBalls";
// The first lessons: how to shoot, what to aim for, and (after the first win) the boosters.
inline constexpr const char* GUIDE_CLICK_TO_SHOOT = "Guide_ClickToShoot";
inline constexpr const char* GUIDE_MATCH_THREE = "Guide_MatchThree";
inline constexpr const char* GUIDE_USE_BOOSTERS = "Guide_UseBoosters";
inline constexpr const char* HUD_PAUSE_COUNTDOWN = "Hud_PauseCountdown";

// Seconds the boss hint stays before it completes itself.
inline constexpr float BOSS_HINT_SECONDS = 6;
// What the swap hint says.
inline constexpr const char* SWAP_HINT = "Click the cannon or press Space to swap";

// Registers the dialogs, the play screen's score bar, compliment badge and pause countdown, the
// bonus label, the score spark, the toast and the hints.
void RegisterInterfaceTemplates(TemplateRegistry& templates);

// The play scene's dialog templates, indexed by DialogType value ("" where it has none).
std::vector<std::string> PlayDialogTemplates();
// The same for the home and map scenes.
std::vector<std::string> MenuDialogTemplates();

// What BuildPlayInterface made.
struct PlayInterface {
  DialogController* dialogs = nullptr;
  ScoreNumber* score = nullptr;
  GameObject* scoreBar = nullptr;
  CProgress* progress = nullptr;
  Compliment* compliment = nullptr;
  GameObject* scoreTarget = nullptr;  // where bonus points fly to
};

// Copies the play screen's interface into the world (the dialog manager with its overlay, the
// score bar, the compliment badge), gives `controller` the score-flight effect, and points the
// scene's MonoUtils (when there is one) at the score target and the bonus label template.
// Hanging the score bar from the screen's top edge is the scene's.
PlayInterface BuildPlayInterface(World& world, GameObject& controller);
