#include "soundgen/SoundTable.h"

#include "soundgen/Instruments.h"
#include "soundgen/Music.h"
#include "soundgen/WavFile.h"

#include <algorithm>

namespace soundgen {
namespace {
using I = Instruments;
constexpr auto Effect = SoundKind::Effect;
constexpr auto Jingle = SoundKind::Jingle;
constexpr auto Loop = SoundKind::Music;

double H(const char* note) { return I::Hz(note); }

// Cut to `seconds`; the table's finish fades the new end out.
Signal Trim(Signal s, double seconds) {
    const size_t n = size_t(seconds * s.rate());
    if (s.size() > n) s.samples().resize(n);
    return s;
}

// Pops falling in pitch, each a little sooner after the one before, like bubbles bouncing away.
Signal Tumble(Noise& n) {
    Signal s(I::kRate);
    double at = 0, gap = 0.06;
    int i = 0;
    for (double hz : {1050.0, 880.0, 760.0, 640.0, 540.0}) {
        s.Mix(I::Pop(hz * n.Range(0.95, 1.05), n, 0.12), at, float(1 - 0.1 * i++));
        at += gap;
        gap *= 0.85;
    }
    return s;
}
}  // namespace

const std::vector<SoundRecipe>& SoundTable::All() {
    static const std::vector<SoundRecipe> table = {
        // Music and interface.
        {"bgm", Loop, [](Noise&) { return Music::Bgm(); }},
        {"button", Effect, [](Noise& n) { return I::Click(1300, n); }},
        {"windows", Effect, [](Noise& n) { return I::Layer(I::Whoosh(0.35, 450, 1600, n), I::Chime({H("E6"), H("B6")}, 0.09, 0.3), 0.12, 0.5f); }},
        {"start", Effect, [](Noise&) { return I::Chime({H("C5"), H("E5"), H("G5"), H("C6")}, 0.07, 0.3); }},
        {"difficulty", Effect, [](Noise& n) { return I::Layer(I::Chime({H("G4"), H("D5")}, 0.18, 0.45), I::Thump(110, n), 0, 0.5f); }},
        {"item", Effect, [](Noise&) { return I::Chime({H("A5"), H("E6")}, 0.06, 0.12); }},
        // The queue swapping: a quick swish and the little plip of the new head settling.
        {"change", Effect, [](Noise& n) { return I::Layer(I::Whoosh(0.16, 1000, 2800, n), I::Pop(760, n, 0.1), 0.07, 0.5f); }},
        {"energy", Effect, [](Noise&) { return I::Layer(I::Zap(300, 1200, 0.5), I::Chime({H("C6"), H("G6")}, 0.08, 0.25), 0.38, 0.7f); }},
        // Loose bubbles tumbling off (pops falling in pitch, closer and closer) under the praise's sparkle.
        {"drop", Effect, [](Noise& n) { return I::Layer(Tumble(n), I::Chime({H("E6"), H("B6")}, 0.05, 0.06), 0, 0.35f); }},
        {"gold_collect", Effect, [](Noise& n) { return I::Layer(I::Clink(2000, 2, 0.08, n), I::Chime({H("E6"), H("B6")}, 0.08, 0.2), 0.05, 0.8f); }},
        {"stamp", Effect, [](Noise& n) { return I::Layer(I::Thump(110, n), I::Tick(700, n), 0, 0.5f); }},
        // Shots and bubbles.
        // A soft pop with a smaller bubble bursting a moment after it.
        {"pop", Effect, [](Noise& n) {
             Signal s = I::Pop(560, n, 0.14);
             s.Mix(I::Pop(880, n, 0.09), 0.012, 0.35f);
             s.LowPass(5000);
             return s;
         }},
        // An airy whoosh over the low "thup" of the launch.
        {"shoot", Effect, [](Noise& n) { return I::Layer(I::Whoosh(0.22, 500, 2800, n), I::Pop(260, n, 0.1), 0, 0.45f); }},
        // The wall's tap and a rubbery upward "boing".
        {"rebound", Effect, [](Noise& n) { return I::Layer(I::Tick(900, n), I::Zap(280, 560, 0.16), 0.004, 0.55f); }},
        // A shot nestling into the board without a match: a soft, low thock.
        {"collision", Effect, [](Noise& n) { return Trim(I::Layer(I::Thump(160, n), I::Pop(330, n, 0.1), 0, 0.5f), 0.22); }},
        {"boom", Effect, [](Noise& n) { return Trim(I::Boom(n), 0.48); }},
        {"shoot_beam", Effect, [](Noise& n) { return I::Layer(I::Zap(600, 1800, 0.45), I::Whoosh(0.4, 800, 3500, n), 0, 0.6f); }},
        {"firework", Effect, [](Noise& n) { return I::Firework(n); }},
        {"chain", Effect, [](Noise& n) { return I::Clink(1500, 3, 0.06, n); }},
        {"slime_bomb", Effect, [](Noise& n) { return I::Squish(260, n); }},
        // Stars: during play, then on the result window.
        {"star_mid1", Effect, [](Noise&) { return I::Chime({H("C6"), H("G6")}, 0.05, 0.35); }},
        {"star_mid2", Effect, [](Noise&) { return I::Chime({H("D6"), H("A6")}, 0.05, 0.35); }},
        {"star_mid3", Effect, [](Noise&) { return I::Chime({H("E6"), H("C7")}, 0.05, 0.35); }},
        {"star1", Effect, [](Noise&) { return I::Chime({H("C6"), H("E6"), H("G6")}, 0.06, 0.45); }},
        {"star2", Effect, [](Noise&) { return I::Chime({H("D6"), H("G6"), H("A6")}, 0.06, 0.45); }},
        {"star3", Effect, [](Noise&) { return I::Chime({H("E6"), H("G6"), H("C7")}, 0.06, 0.5); }},
        // End of a level.
        {"win", Jingle, [](Noise&) {
             return I::Jingle({{H("C5"), 0}, {H("E5"), 1}, {H("G5"), 2}, {H("C6"), 3},
                               {H("C5"), 4.5}, {H("E5"), 4.5}, {H("G5"), 4.5}, {H("C6"), 4.5}, {H("E6"), 4.5}}, 0.15, 0.45);
         }},
        {"lose", Jingle, [](Noise&) {
             return I::Jingle({{H("G5"), 0}, {H("E5"), 1}, {H("D5"), 2}, {H("C5"), 3},
                               {H("A4"), 4.2}, {H("C5"), 4.2}, {H("E5"), 4.2}}, 0.28, 0.45);
         }},
        // Obstacles ("Obstacle/" + name).
        {"Obstacle/lightning_blast", Effect, [](Noise& n) { return I::Crackle(0.45, n); }},
        {"Obstacle/lightning_shoot", Effect, [](Noise&) { return I::Zap(400, 1600, 0.35); }},
        {"Obstacle/blackhole", Effect, [](Noise& n) { return I::Swirl(1.0, n); }},
        {"Obstacle/Shuriken", Effect, [](Noise& n) { return I::Repeat(I::Whoosh(0.12, 2500, 5000, n), 3, 0.07, 0.8f); }},
        {"Obstacle/Potion", Effect, [](Noise& n) { return I::Bubbles(5, 380, 0.09, n); }},
        {"Obstacle/ice", Effect, [](Noise& n) { return I::Layer(I::Chime({H("A6"), H("E7")}, 0.04, 0.25), I::Clink(2600, 1, 0, n), 0, 0.4f); }},
        {"Obstacle/binary_stone", Effect, [](Noise& n) { return I::Tick(350, n); }},
        {"Obstacle/slimebomb", Effect, [](Noise& n) { return I::Squish(220, n); }},
        {"Obstacle/wings_fly", Effect, [](Noise& n) { return I::Flutter(0.35, 22, n); }},
        {"Obstacle/wings_change", Effect, [](Noise&) { return I::Chime({H("G6"), H("C7"), H("E7")}, 0.04, 0.2); }},
        {"Obstacle/cloud", Effect, [](Noise& n) { return I::Whoosh(0.45, 250, 900, n); }},
        {"Obstacle/colorchange", Effect, [](Noise&) { return I::Chime({H("C6"), H("D6"), H("E6"), H("G6"), H("A6")}, 0.035, 0.15); }},
        {"Obstacle/Random_mine", Effect, [](Noise& n) { return I::Layer(I::Squish(300, n), I::Bubbles(3, 800, 0.07, n), 0.05, 0.7f); }},
        // The boss: a growl-like low zap with a thump when hit; a falling groan, a crack and a puff when it dies.
        {"Obstacle/boss_hit", Effect, [](Noise& n) { return I::Layer(I::Thump(90, n), I::Zap(320, 140, 0.3), 0.01, 0.7f); }},
        {"Obstacle/boss_dead", Effect, [](Noise& n) { return I::Layer(I::Layer(I::Zap(260, 60, 0.9), I::Crack(n), 0.35, 0.6f), I::Whoosh(0.6, 900, 200, n), 0.55, 0.5f); }},
        // Piggy bank ("PiggyBank/" + name).
        {"PiggyBank/piggybank unlock", Effect, [](Noise& n) { return I::Layer(I::Click(1000, n), I::Chime({H("G5"), H("C6"), H("E6")}, 0.08, 0.35), 0.05); }},
        {"PiggyBank/piggybank break", Effect, [](Noise& n) { return I::Layer(I::Crack(n), I::Clink(1900, 6, 0.06, n), 0.04, 0.8f); }},
        {"PiggyBank/coin collect", Effect, [](Noise& n) { return I::Clink(2100, 2, 0.07, n); }},
        {"PiggyBank/coin spillover", Effect, [](Noise& n) { return I::Clink(1900, 5, 0.05, n); }},
    };
    return table;
}

const SoundRecipe* SoundTable::Find(const std::string& name) {
    for (auto& r : All())
        if (r.name == name) return &r;
    return nullptr;
}

double SoundTable::MinSeconds(SoundKind kind) {
    switch (kind) {
        case SoundKind::Effect: return 0.04;
        case SoundKind::Jingle: return 1.0;
        case SoundKind::Music: return 30.0;
    }
    return 0;
}

double SoundTable::MaxSeconds(SoundKind kind) {
    switch (kind) {
        case SoundKind::Effect: return 2.5;
        case SoundKind::Jingle: return 4.5;
        case SoundKind::Music: return 120.0;
    }
    return 0;
}

double SoundTable::PeakDbfs(SoundKind kind) { return kind == SoundKind::Music ? -6.0 : -3.0; }

Signal SoundTable::Render(const SoundRecipe& recipe) {
    Noise rng = Noise::ForName(recipe.name);
    Signal s = recipe.make(rng);
    if (recipe.kind != SoundKind::Music) {
        s.HighPass(40);  // no offset or rumble below hearing
        s.FadeIn(0.003);
        s.FadeOut(std::min(0.08, 0.15 * s.seconds()));  // rings out rather than stopping
    }
    s.NormalizeTo(PeakDbfs(recipe.kind));
    return s;
}

bool SoundTable::WriteAll(const std::filesystem::path& dir, std::string* error) {
    for (auto& r : All())
        if (!WavFile::Write(dir / (r.name + ".wav"), Render(r), error)) return false;
    return true;
}

}  // namespace soundgen
