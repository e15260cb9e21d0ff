/*
 * Sets the default values of the search criteria and tests whether any criterion is switched on.
 */
#include "search/SearchRec.h"

namespace tallowin {

void SetSearchDefaults(TReplaySearchRec& rec) {
    rec.GameType = 0;
    rec.LengthMode = kAtLeast;
    rec.Platform = TPlatform{true, std::string(kDefaultVersion)};
    rec.PlayerTeam = kAnyTeam;
    rec.Rating = 0;
    rec.RatingMode = kAtLeast;
    rec.Length = kDefaultSearchLength;
}

bool AnyCriterionActive(const TReplaySearchRec& rec) {
    // When this is false, Find Next opens the dialog instead of walking the rows.
    return rec.UseGameType || rec.UseMapName || rec.UsePlatform || rec.UseComments ||
           rec.UseRating || rec.UseLength || rec.UsePlayer;
}

}  // namespace tallowin
