/*
 * Registers the game's UI classes with kiln's global type registry, one add call for each class
 * and its text name. The name follows the C++ one with a dot for the namespace separator:
 * Vantorel::UIConfig becomes "Vantorel.UIConfig", and a class outside that namespace keeps its
 * bare name. The calls run straight through, and their order matters where one registration builds
 * on another. A class added to this list needs its header included above as well, since add takes
 * the class as a template argument.
 */
#include "game/ui/ui_types.h"

#include "game/ui/framework/back_key_button.h"
#include "game/ui/framework/mvc_ui_controller.h"
#include "game/ui/framework/mvc_ui_model.h"
#include "game/ui/framework/mvc_ui_view.h"
#include "game/ui/framework/open_screen_button.h"
#include "game/ui/framework/ui_config.h"
#include "game/ui/ingame/finish_clearance.h"
#include "game/ui/ingame/forward_swipe_hint.h"
#include "game/ui/ingame/hit_feedback.h"
#include "game/ui/ingame/ingame_ui_controller.h"
#include "game/ui/ingame/ingame_ui_model.h"
#include "game/ui/ingame/ingame_ui_view.h"
#include "game/ui/ingame/progress_bar_ui.h"
#include "game/ui/ingame/restart_level_button.h"
#include "game/ui/level_select/grid_layout.h"
#include "game/ui/level_select/level_button.h"
#include "game/ui/level_select/level_select_ui_controller.h"
#include "game/ui/level_select/level_select_ui_model.h"
#include "game/ui/level_select/level_select_ui_view.h"
#include "game/ui/level_select/open_level_select_button.h"
#include "game/ui/main_menu/main_menu_ui_controller.h"
#include "game/ui/main_menu/main_menu_ui_model.h"
#include "game/ui/main_menu/main_menu_ui_view.h"
#include "game/ui/money_notes/cash_note_ui.h"
#include "game/ui/money_notes/cash_note_ui_controller.h"
#include "game/ui/money_notes/cash_note_ui_model.h"
#include "game/ui/money_notes/cash_note_ui_view.h"
#include "game/ui/money_notes/floating_money_animation_ui.h"
#include "game/ui/pause/pause_ui_controller.h"
#include "game/ui/pause/pause_ui_model.h"
#include "game/ui/pause/pause_ui_view.h"
#include "game/ui/post_game/post_game_ui_controller.h"
#include "game/ui/post_game/post_game_ui_model.h"
#include "game/ui/post_game/post_game_ui_view.h"
#include "game/ui/post_game/star_rating_by_health.h"
#include "game/ui/post_game/three_star_rating_ui.h"
#include "game/ui/settings/settings_switches.h"
#include "game/ui/settings/settings_ui_controller.h"
#include "game/ui/settings/settings_ui_model.h"
#include "game/ui/settings/settings_ui_view.h"
#include "game/ui/skins/skin_card.h"
#include "game/ui/skins/skins_ui_controller.h"
#include "game/ui/skins/skins_ui_model.h"
#include "game/ui/skins/skins_ui_view.h"
#include "game/ui/widgets/animation_events.h"
#include "game/ui/widgets/button_sound.h"
#include "game/ui/widgets/canvas_scaler_adjuster.h"
#include "game/ui/widgets/click_effect.h"
#include "game/ui/widgets/ui_spritesheet_anim_script.h"
#include "game/ui/widgets/unlock_item_ui.h"
#include "kiln/core/type_registry.h"
#include "kiln/ui/ui_types.h"

// The call to kiln::ui::registerTypes near the end means that a caller gets kiln's own UI types
// registered along with the game's.
void registerGameUITypes() {
    kiln::TypeRegistry& registry = kiln::TypeRegistry::global();
    // The screen bases first: every screen's registration takes over theirs.
    registry.add<Vantorel::MVCUIModel>("Vantorel.MVCUIModel");
    // SettingsUIView and SkinsUIView name this class as their base in describe, so it has to stay
    // ahead of both.
    registry.add<Vantorel::MVCUIView>("Vantorel.MVCUIView");
    // SkinsUIController's describe inherits this one in the same way, and adds its two template
    // fields to it.
    registry.add<Vantorel::MVCUIController>("Vantorel.MVCUIController");
    registry.add<Vantorel::UIConfig>("Vantorel.UIConfig");
    registry.add<OpenScreenButton>("OpenScreenButton");
    registry.add<MainMenuUIModel>("MainMenuUIModel");
    registry.add<MainMenuUIView>("MainMenuUIView");
    registry.add<Vantorel::MainMenuUIController>("Vantorel.MainMenuUIController");
    // A screen is registered as a model, a view and a controller. The model and view classes live
    // outside the Vantorel namespace and the controller inside it, so only the controller's name
    // has the prefix.
    registry.add<SettingsUIModel>("SettingsUIModel");
    registry.add<SettingsUIView>("SettingsUIView");
    registry.add<Vantorel::SettingsUIController>("Vantorel.SettingsUIController");
    // This component derives from kiln::Component directly and describes a single field, its
    // model, so the rule about the screen bases does not touch it.
    registry.add<SettingsSwitches>("SettingsSwitches");
    // The card names no base in describe either; it registers its widget fields and its OnClick
    // method. SkinsUIController holds a template of this type and copies it for each skin.
    registry.add<SkinCard>("SkinCard");
    registry.add<SkinsUIModel>("SkinsUIModel");
    registry.add<SkinsUIView>("SkinsUIView");
    registry.add<Vantorel::SkinsUIController>("Vantorel.SkinsUIController");
    registry.add<IngameUIModel>("IngameUIModel");
    registry.add<FinishClearance>("FinishClearance");
    registry.add<ForwardSwipeHint>("ForwardSwipeHint");
    registry.add<HitFeedback>("HitFeedback");
    registry.add<IngameUIView>("IngameUIView");
    registry.add<Vantorel::IngameUIController>("Vantorel.IngameUIController");
    registry.add<ProgressBarUI>("ProgressBarUI");
    registry.add<RestartLevelButton>("RestartLevelButton");
    registry.add<PostGameUIModel>("PostGameUIModel");
    registry.add<PostGameUIView>("PostGameUIView");
    registry.add<Vantorel::PostGameUIController>("Vantorel.PostGameUIController");
    registry.add<ThreeStarRatingUI>("ThreeStarRatingUI");
    // Holds a reference to a ThreeStarRatingUI, the type registered just above.
    registry.add<StarRatingByHealth>("StarRatingByHealth");
    registry.add<CashNoteUIModel>("CashNoteUIModel");
    registry.add<CashNoteUIView>("CashNoteUIView");
    registry.add<Vantorel::CashNoteUIController>("Vantorel.CashNoteUIController");
    registry.add<CashNoteUI>("CashNoteUI");
    registry.add<FloatingMoneyAnimationUI>("FloatingMoneyAnimationUI");
    registry.add<GridLayout>("GridLayout");
    registry.add<LevelButton>("LevelButton");
    registry.add<LevelSelectUIModel>("LevelSelectUIModel");
    registry.add<LevelSelectUIView>("LevelSelectUIView");
    registry.add<Vantorel::LevelSelectUIController>("Vantorel.LevelSelectUIController");
    registry.add<OpenLevelSelectButton>("OpenLevelSelectButton");
    registry.add<UnlockItemUI>("UnlockItemUI");
    registry.add<ClickEffect>("ClickEffect");
    // ButtonSound takes over the button's registered fields, so the button comes first.
    kiln::ui::registerTypes();
    registry.add<ButtonSound>("ButtonSound");
    // The name keeps the class's own spelling, underscores included.
    registry.add<UI_spritesheet_anim_script>("UI_spritesheet_anim_script");
    registry.add<CanvasScalerAdjuster>("CanvasScalerAdjuster");
    registry.add<AnimationEvents>("AnimationEvents");
    registry.add<BackKeyButton>("BackKeyButton");
    // The pause screen comes after kiln's types while other screens come before them; what it
    // needs ahead of it are the three bases at the top.
    registry.add<PauseUIModel>("PauseUIModel");
    registry.add<PauseUIView>("PauseUIView");
    registry.add<Vantorel::PauseUIController>("Vantorel.PauseUIController");
}
