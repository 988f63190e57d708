#pragma once
#include "engine/core/Ref.h"
#include "ui/Dialog.h"

#include <string>

namespace eng {
class Image;
class Text;
}  // namespace eng
class StarChanging;

// Asks for a rating with five stars; "OK" after five stars opens the game's store page.
class RatingDialog : public Dialog {
public:
    static constexpr const char* kStorePage = "market://details?id=";

    std::string url;  ///< the store page, set when created
    eng::Ref<StarChanging> starChanging;
    eng::Ref<eng::Image> dialogTitle;
    eng::Ref<eng::Text> description;
    eng::Ref<eng::Text> btnOK;

    /// The store page of the configured app identifier.
    static std::string StorePage();

    void Awake() override;
    void OnShow() override;
    void OnClick(eng::GameObject* clicked) override;
    void Serialize(eng::FieldVisitor& v) override;
};
