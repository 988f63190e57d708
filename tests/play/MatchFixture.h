#pragma once
#include "BoardFixture.h"

#include "app/GameMain.h"
#include "engine/audio/Audio.h"
#include "engine/audio/AudioRecorder.h"
#include "engine/core/SceneLoader.h"
#include "play/GameScoreManager.h"

#include <nlohmann/json.hpp>

#include <map>
#include <string>
#include <utility>
#include <vector>

// A board drawn as text, one string per row from the top, one character per column from the left:
//   .  empty             B G R Y P O  a bubble of that colour
//   r  red with slime    k  red with a bomb slime     x / q  red with a closed / open eye
//   w  red and green     c  a cloud (no colour)        s  red with a stone       d  a diamond
//   *  the shot's cell (left empty; ShotAt puts a shot there)
// Cells are (row, column) pairs.
class MatchFixture : public BoardFixture {
protected:
    using Cell = std::pair<int, int>;
    using Kind = BubbleModel::SpecialEffectType;

    std::map<Cell, Bubble*> at;    ///< what Draw placed, by cell
    std::map<Bubble*, Cell> cellOf;
    Cell shotCell{-1, -1};
    GameScoreManager* score = nullptr;

    void SetUp() override {
        BoardFixture::SetUp();
        score = eng::GameObject::Create("Score")->AddComponent<GameScoreManager>();
    }
    void TearDown() override {
        BoardFixture::TearDown();
        if (hearing_) eng::Audio::SetDeviceEnabled(true);
    }

    /// An app root with its two audio sources, so that sounds are heard (it has no layers to show).
    void HearSounds() {
        hearing_ = true;
        AddSilentGameMain("sounds");
    }
    /// The sounds heard so far, without the music.
    static std::vector<std::string> Heard() {
        std::vector<std::string> out;
        for (const auto& s : eng::AudioRecorder::sounds()) out.push_back(s.name);
        return out;
    }

    Bubble* At(int row, int col) {
        auto it = at.find({row, col});
        return it == at.end() ? nullptr : it->second;
    }

    /// A built bubble from a model, not yet in a cell.
    Bubble* MakeModel(const BubbleModel& model) {
        eng::GameObject* obj = Factory::Instance()->CreateBubble();
        Bubble* b = obj->GetComponent<Bubble>();
        b->gameView = view;
        b->bubbleModel = model;
        b->Build(Bubble::SuperPower::None);
        return b;
    }

    static BubbleModel ModelOf(char ch) {
        BubbleModel m;
        auto with = [&m](Colors colors, std::vector<Kind> kinds = {}) {
            m.colors = std::move(colors);
            m.specialEffectTypes = std::move(kinds);
        };
        switch (ch) {
            case 'B': with({Color::Blue}); break;
            case 'G': with({Color::Green}); break;
            case 'R': with({Color::Red}); break;
            case 'Y': with({Color::Yellow}); break;
            case 'P': with({Color::Purple}); break;
            case 'O': with({Color::Orange}); break;
            case 'r': with({Color::Red}, {Kind::Slime}); break;
            case 'k': with({Color::Red}, {Kind::BombSlime}); break;
            case 'x': with({Color::Red}, {Kind::Eye}); m.eyeState = 1; break;
            case 'q': with({Color::Red}, {Kind::Eye}); m.eyeState = 0; break;
            case 'w': with({Color::Red, Color::Green}); break;
            case 'c': with({}, {Kind::Cloud}); break;
            case 's': with({Color::Red}, {Kind::Stone}); break;
            case 'd': with({}, {Kind::Diamond}); break;
            default: ADD_FAILURE() << "no bubble for '" << ch << "'";
        }
        return m;
    }

    void Draw(const std::vector<std::string>& rows) {
        for (int r = 0; r < int(rows.size()); r++)
            for (int c = 0; c < int(rows[size_t(r)].size()); c++) {
                const char ch = rows[size_t(r)][size_t(c)];
                if (ch == '.') continue;
                if (ch == '*') {
                    shotCell = {r, c};
                    continue;
                }
                Bubble* b = MakeModel(ModelOf(ch));
                view->SetBubbleAtCell(r, c, b, true, true, false);
                at[{r, c}] = b;
                cellOf[b] = {r, c};
            }
    }

    /// A shot of the given colours put into the '*' cell (the ring search expects it there).
    Bubble* ShotAt(const Colors& colors) {
        Bubble* shot = MakeBubble(colors);
        view->SetBubbleAtCell(shotCell.first, shotCell.second, shot, true, true, false);
        return shot;
    }

    std::vector<std::vector<Cell>> CellsOf(const GameView::Rings& rings) {
        std::vector<std::vector<Cell>> out;
        for (const auto& ring : rings) {
            auto& cells = out.emplace_back();
            for (Bubble* b : ring) cells.push_back(cellOf.count(b) ? cellOf[b] : Cell{-1, -1});
        }
        return out;
    }

    std::vector<Cell> CellsOf(const std::vector<Bubble*>& list) {
        std::vector<Cell> out;
        for (Bubble* b : list) out.push_back(cellOf.count(b) ? cellOf[b] : Cell{-1, -1});
        return out;
    }

private:
    bool hearing_ = false;
};
