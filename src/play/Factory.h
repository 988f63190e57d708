#pragma once
#include "engine/core/Behaviour.h"

#include <string>

namespace eng {
class GameObject;
}

// Makes bubble objects from the bubble template. One is placed in the game scene; the first made
// becomes the static instance and its object is kept across scene loads.
class Factory : public eng::Behaviour {
public:
    std::string _bubblePrefab = "Bubbles/Bubble";  ///< the bubble template's resource path

    static Factory* Instance();

    /// A new bubble object named "bubble" + running number (never reset); null when the template is
    /// missing. Its Bubble is obj->GetComponent<Bubble>().
    eng::GameObject* CreateBubble();

    /// Bubbles made since start-up.
    static int count() { return count_; }

    void Awake() override;
    void OnDestroy() override;
    void Serialize(eng::FieldVisitor& v) override;

private:
    static Factory* instance_;
    static int count_;
};
