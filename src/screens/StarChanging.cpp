/*
 * Keeps a star row, the chosen grade and the OK button in step. Awake registers ChangeStar as a
 * string message, so a sender needs no pointer to this class.
 */
#include "screens/StarChanging.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/FieldVisitor.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/ui/Button.h"

#include <charconv>

BUBBLES_COMPONENT(StarChanging);

void StarChanging::Serialize(eng::FieldVisitor& v) {
    Behaviour::Serialize(v);
    v.Field("Stars", Stars);
    v.Field("OKBtn", OKBtn);
}

void StarChanging::Awake() {
    RegisterMethod("ChangeStar", [this](const std::string& arg) {
        int grade = 0;
        // Text without a leading number, or one too large for an int, leaves grade at 0, which
        // ChangeStar logs as an error.
        std::from_chars(arg.data(), arg.data() + arg.size(), grade);
        ChangeStar(grade);
    });
}

void StarChanging::Light(int upTo) {
    // Indexes start at 0, so grade 3 lights stars 0, 1 and 2. An empty slot is skipped but still
    // counts as a position.
    for (int i = 0; i < int(Stars.size()); i++)
        if (Stars[i])
            if (eng::GameObject* on = Stars[i]->Find("On")) on->SetActive(i < upTo);
}

void StarChanging::SetOk(bool on) {
    if (auto* b = OKBtn ? OKBtn->GetComponent<eng::Button>() : nullptr) b->interactable = on;
}

void StarChanging::InitStar() {
    Grade = 0;
    Light(0);
    SetOk(false);
}

void StarChanging::ChangeStar(int grade) {
    if (grade < 1 || grade > 5) eng::Log::Error("Grade Error:{}", grade);
    Grade = grade;
    Light(grade);
    SetOk(true);
}
