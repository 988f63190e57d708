#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

#include <string>
#include <vector>

namespace eng {
class Image;
class Text;
}  // namespace eng

// A button with two looks: each index has its sprite and its own objects shown (the challenge
// button's two captions, a streak step's lit arrow).
class TwoImageButton : public eng::Behaviour {
public:
    std::vector<std::string> sprites;
    eng::Ref<eng::Image> image;
    eng::Ref<eng::Text> descriptionChallenge, descriptionBack;
    std::vector<eng::Ref<eng::GameObject>> showObj;

    /// The image takes sprites[index] at its native size, the captions their texts, and only
    /// showObj[index] shows.
    void ChangeImage(int index);
    /// The index ChangeImage set last; -1 before.
    int CurrentIndex() const { return current_; }

    void Serialize(eng::FieldVisitor& v) override;

private:
    int current_ = -1;
};
