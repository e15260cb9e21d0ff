#pragma once

#include <array>
#include <string>

#include "catalogue/ReplayEntry.h"
#include "search/SearchRec.h"

namespace tallowin {

// The criteria in the order of their rows and of their check boxes.
enum class SearchCriterion { GameType, MapName, Platform, Comments, Rating, Length, Player };
inline constexpr int kSearchCriteria = 7;

// The state of the search dialog's controls. A default-constructed value is the dialog after
// FormCreate: every box unchecked, every governed control disabled, item 0 chosen in each list.
struct TSearchFormState {
    int GameTypeItem = 0;                          // GameTypeCombo
    std::string MapNameText;                       // MapNameEdit
    int PlatformItem = 0;                          // SCPlatFormCombo1
    std::string VersionText{kVersionItems[0]};     // SCPlatFormCombo2
    std::string CommentsText;                      // CommentsEdit
    int RatingModeItem = 0;                        // RatingCombo1
    int RatingItem = 0;                            // RatingCombo2
    int LengthModeItem = 0;                        // ReplayLengthCombo
    TDateTime LengthValue = kDefaultSearchLength;  // GameLengthEdit
    std::string PlayerNameText;                    // PlayerNameEdit
    int PlayerTeamItem = 0;                        // PlayerCombo
    std::array<bool, kSearchCriteria> Checked{};   // the check boxes
    std::array<bool, kSearchCriteria> Enabled{};   // the controls each box governs
    int CheckedCount = 0;
    bool OkEnabled = false;

    bool IsChecked(SearchCriterion c) const { return Checked[static_cast<int>(c)]; }
    bool IsEnabled(SearchCriterion c) const { return Enabled[static_cast<int>(c)]; }
};

// The OK rule: at least one box checked, and none of the map name, version, player name and
// comments texts both enabled and empty (a blank is not empty).
bool SearchOkAllowed(const TSearchFormState& form);

// ValidateInput: brings OkEnabled into line with the rule. Run after every text change.
void ValidateSearchInput(TSearchFormState& form);

// Sets a check box as a click would leave it. A change runs the box's click handler: its
// controls follow the box, CheckedCount follows, and ValidateInput runs.
void SetSearchCheck(TSearchFormState& form, SearchCriterion criterion, bool checked);

// Fills a freshly created dialog from the criteria: values first, then the boxes of the active
// criteria, each through its click handler.
void CopySearchRecIn(const TReplaySearchRec& rec, TSearchFormState& form);

// After OK: the flags follow the boxes, and the values of checked criteria only are copied;
// an unchecked criterion keeps its old values.
void CopyCheckedBack(const TSearchFormState& form, TReplaySearchRec& rec);

}  // namespace tallowin
