#include "app/MainForm.h"

namespace tallowin {

// StarCraft versions, running the game, settings and the about box.
void TMainForm::SettingsBtnClick() {}
void TMainForm::SCBtnClick() {}
void TMainForm::BuildSCMenu() {}
void TMainForm::AboutBtnClick() {}

}  // namespace tallowin
