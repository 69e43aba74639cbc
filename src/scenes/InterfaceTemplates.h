#pragma once

#include <string>
#include <vector>

#include "engine/World.h"
#include "shell/Guide.h"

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
// The score bar's child whose rect (UiRect) holds the score.
inline constexpr const char* SCORE_FIELD = "ScoreField";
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
// The lessons of the special balls and of the cannon on a rail, each over the first one seen;
// their panels hold up to three lines, interface units.
inline constexpr float KIND_GUIDE_WIDTH = 760;
inline constexpr float KIND_GUIDE_HEIGHT = 200;
struct KindGuide {
  const char* name;
  Guide::Type type;
  const char* message;
};
inline constexpr KindGuide KIND_GUIDES[] = {
    {"Guide_HiddenBall", Guide::Type::HiddenBall,
     "A ? ball shows its colour when a group beside it explodes"},
    {"Guide_StoneBall", Guide::Type::StoneBall, "Stone balls never match: hit one to smash it"},
    {"Guide_BlackBall", Guide::Type::BlackBall, "Black balls never match: blast them with a bomb"},
    {"Guide_IcedBall", Guide::Type::IcedBall,
     "Hit an iced ball or match beside it to crack the ice"},
    {"Guide_ShieldedBall", Guide::Type::ShieldedBall,
     "A shielded ball loses a shield each time its group explodes"},
    {"Guide_ChangingBall", Guide::Type::ChangingBall,
     "This ball keeps changing colour: shoot when it matches"},
    {"Guide_BoosterBall", Guide::Type::BoosterBall,
     "Explode a ball with a badge to set off its booster"},
    {"Guide_RailCannon", Guide::Type::RailCannon,
     "Click under a ball: the cannon slides there and fires up"},
};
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
