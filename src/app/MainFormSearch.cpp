#include "app/MainForm.h"

namespace tallowin {

// Searching, and exchanging entries through entry files.
void TMainForm::FindBtnClick() {}
void TMainForm::FindNextBtnClick() {}
void TMainForm::ImportBtnClick() {}
void TMainForm::ExportBtnClick() {}

}  // namespace tallowin
