/*
 * Mirrors the search dialog's control logic on plain state. Criteria are copied into the form, and
 * check boxes change through SetSearchCheck, which keeps the enabled controls, CheckedCount and
 * OkEnabled in step. After OK the checked values are copied back. kFlags ties each
 * SearchCriterion, by index, to its flag in the search record.
 */
#include "search/SearchFormState.h"

namespace tallowin {
namespace {

// In SearchCriterion order: index i here, in Checked and in Enabled names the same criterion, so a
// change to one order must be made to the other as well.
constexpr std::array<bool TReplaySearchRec::*, kSearchCriteria> kFlags = {
    &TReplaySearchRec::UseGameType, &TReplaySearchRec::UseMapName, &TReplaySearchRec::UsePlatform,
    &TReplaySearchRec::UseComments, &TReplaySearchRec::UseRating,  &TReplaySearchRec::UseLength,
    &TReplaySearchRec::UsePlayer};

// A blank is not empty here: with Map checked, a MapNameText of " " still allows OK, and "" does
// not.
bool EnabledAndEmpty(const TSearchFormState& form, SearchCriterion c, const std::string& text) {
    return form.IsEnabled(c) && text.empty();
}

}  // namespace

bool SearchOkAllowed(const TSearchFormState& form) {
    using C = SearchCriterion;
    return form.CheckedCount > 0 && !EnabledAndEmpty(form, C::MapName, form.MapNameText) &&
           !EnabledAndEmpty(form, C::Platform, form.VersionText) &&
           !EnabledAndEmpty(form, C::Player, form.PlayerNameText) &&
           !EnabledAndEmpty(form, C::Comments, form.CommentsText);
}

void ValidateSearchInput(TSearchFormState& form) { form.OkEnabled = SearchOkAllowed(form); }

void SetSearchCheck(TSearchFormState& form, SearchCriterion criterion, bool checked) {
    const int i = static_cast<int>(criterion);
    // Without this return, checking an already checked box would count it twice in CheckedCount.
    if (form.Checked[i] == checked) return;  // setting a box to its state clicks nothing
    form.Checked[i] = checked;
    form.Enabled[i] = checked;
    form.CheckedCount += checked ? 1 : -1;
    ValidateSearchInput(form);
}

void CopySearchRecIn(const TReplaySearchRec& rec, TSearchFormState& form) {
    form.GameTypeItem = rec.GameType;
    form.MapNameText = rec.MapName;
    // Broodwar picks item 1 of the platform list, otherwise item 0.
    form.PlatformItem = rec.Platform.Broodwar ? 1 : 0;
    form.VersionText = rec.Platform.Version;
    form.CommentsText = rec.Comments;
    form.RatingModeItem = rec.RatingMode;
    form.RatingItem = rec.Rating;
    form.LengthModeItem = rec.LengthMode;
    form.LengthValue = rec.Length;
    form.PlayerNameText = rec.PlayerName;
    form.PlayerTeamItem = rec.PlayerTeam;
    // Runs after the values are set, so the validation that each change runs sees the texts it
    // checks; a box already in its state runs nothing, so OkEnabled is recomputed only when some
    // box changes.
    for (int i = 0; i < kSearchCriteria; ++i) {
        SetSearchCheck(form, static_cast<SearchCriterion>(i), rec.*kFlags[i]);
    }
}

void CopyCheckedBack(const TSearchFormState& form, TReplaySearchRec& rec) {
    using C = SearchCriterion;
    for (int i = 0; i < kSearchCriteria; ++i) rec.*kFlags[i] = form.Checked[i];
    if (form.IsChecked(C::GameType)) rec.GameType = form.GameTypeItem;
    if (form.IsChecked(C::MapName)) rec.MapName = form.MapNameText;
    if (form.IsChecked(C::Platform)) {
        rec.Platform.Broodwar = form.PlatformItem > 0;
        rec.Platform.Version = form.VersionText;
    }
    if (form.IsChecked(C::Comments)) rec.Comments = form.CommentsText;
    if (form.IsChecked(C::Rating)) {
        rec.Rating = form.RatingItem;
        rec.RatingMode = static_cast<std::uint8_t>(form.RatingModeItem);
    }
    if (form.IsChecked(C::Length)) {
        rec.Length = form.LengthValue;
        rec.LengthMode = static_cast<std::uint8_t>(form.LengthModeItem);
    }
    if (form.IsChecked(C::Player)) {
        rec.PlayerName = form.PlayerNameText;
        rec.PlayerTeam = static_cast<std::uint8_t>(form.PlayerTeamItem);
    }
}

}  // namespace tallowin
