#include "app/MainForm.h"

namespace tallowin {

// Adding, editing and removing entries.
void TMainForm::AddReplayBtnClick() {}
void TMainForm::AddDirBtnClick() {}
void TMainForm::PropertiesBtnClick() {}
void TMainForm::ExploreBtnClick() {}
void TMainForm::DeleteBtnClick() {}
void TMainForm::DeleteFileBtnClick() {}
void TMainForm::CleanDeadBtnClick() {}

}  // namespace tallowin
