#pragma once
#include <functional>
#include <string>

class Dialog;
class LevelExit;
namespace eng {
class Image;
class Text;
}  // namespace eng

// What the in-level offers share: their texts, the relive statistics, and the refusal of an offer
// that the dialog does not sell or whose price would pay coins out.
class OfferRules {
public:
    /// An offer this dialog sells (`first` to `last`) at a price above 0.
    static bool Valid(int type, int first, int last, int price);
    /// Logs the refused offer, locks the dialog's buttons and runs `close` as soon as the dialog takes
    /// clicks (its entry may still be running).
    static void Refuse(Dialog& dialog, const std::string& what, int type, int price, std::function<void()> close);
    /// The title picture, the headline picture and the description of an offer.
    static void SetTexts(eng::Image* titleImg, eng::Image* headlineImg, eng::Text* description, const std::string& headlineKey,
                         const std::string& descriptionKey);
    /// "bubble_challenge_relive" (no entrance) on a challenge level, else "bubble_game_relive" with `index`.
    static void ReliveStatistics(const LevelExit& level, const std::string& object, const std::string& index);
    /// After a paid relive: the relive code, " bubble_addmove_success" and "bubble_coin_expend".
    static void PaidReliveStatistics(const LevelExit& level, const std::string& index, int price);
    /// "bubble_coin_total" with the balance after paying.
    static void CoinTotalStatistics(const LevelExit& level);
};
