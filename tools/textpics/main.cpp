// Renders the game's text pictures from their description:
//   textpics --spec pictures.json --data DATA_DIR --out OUT_DIR
// DATA_DIR holds the fonts ("Fonts/..."). Each entry of "pictures" becomes
// OUT_DIR/LanguageText/<language name>/<name>.png for every language; each entry of "files" becomes
// OUT_DIR/<path>.png.
#include "textpics/TextPicture.h"

#include "engine/core/Log.h"
#include "engine/core/Resources.h"

#include <nlohmann/json.hpp>

#include <cstring>
#include <fstream>
#include <iostream>
#include <map>
#include <string>

using textpics::TextPicture;

namespace {
// Fills in a style from its JSON object. Colours that are absent keep the defaults the Style
// already holds.
bool ReadStyle(const std::string& name, const nlohmann::json& j, TextPicture::Style* s, std::string* error) {
    if (!j.is_object()) {
        *error = "style " + name + " is not an object";
        return false;
    }
    s->font = j.value("font", s->font);
    s->size = j.value("size", s->size);
    // Falls back to the size just read, not to the struct's default. A style with only "size": 30
    // gets a minimum of 30, so it passes the check below and its text is wrapped without being
    // shrunk first.
    s->minSize = j.value("minSize", s->size);
    s->maxWidth = j.value("maxWidth", 0);
    s->outlineWidth = j.value("outlineWidth", 0);
    // Anything but an array of two is ignored and leaves the offset at zero.
    if (auto off = j.find("shadowOffset"); off != j.end() && off->is_array() && off->size() == 2)
        s->shadowOffset = {(*off)[0].get<int>(), (*off)[1].get<int>()};
    // Pairs each key with the field it fills, so one loop parses all the colours and can name the
    // bad one.
    struct {
        const char* key;
        TextPicture::Color* color;
    } colors[] = {{"top", &s->top}, {"bottom", &s->bottom}, {"outline", &s->outline}, {"shadow", &s->shadow}};
    for (auto& c : colors) {
        if (!j.contains(c.key)) continue;
        if (!j[c.key].is_string() || !TextPicture::ParseColor(j[c.key].get<std::string>(), c.color)) {
            *error = "style " + name + ": bad colour \"" + c.key + "\"";
            return false;
        }
    }
    if (s->size <= 0 || s->minSize <= 0 || s->minSize > s->size) {
        *error = "style " + name + ": bad sizes";
        return false;
    }
    return true;
}

// Saves only if rendering succeeded, and puts the file path in front of the reason so the message
// tells which picture failed.
bool Write(const std::string& text, const TextPicture::Style& style, const std::string& file, std::string* error) {
    TextPicture pic;
    if (!pic.Render(text, style, error) || !pic.SavePng(file, error)) {
        *error = file + ": " + *error;
        return false;
    }
    return true;
}

// Returns the process exit code. It stops at the first error, and pictures written before that
// stay on disk.
int Run(const std::string& specPath, const std::string& out) {
    std::ifstream in(specPath);
    if (!in) {
        std::cerr << "textpics: cannot read " << specPath << "\n";
        return 1;
    }
    nlohmann::json spec;
    try {
        spec = nlohmann::json::parse(in);
    } catch (const nlohmann::json::exception& e) {
        std::cerr << "textpics: " << specPath << ": " << e.what() << "\n";
        return 1;
    }
    std::string error;
    // All styles are read before any picture is drawn, so a style that ReadStyle rejects stops the
    // run with nothing written. The map does not change after this loop, which keeps the pointers
    // handed out by styleOf valid.
    std::map<std::string, TextPicture::Style> styles;
    // Kept in a variable because items() only refers to the object it walks; a temporary could be
    // gone while the loop still runs.
    const auto styleSpecs = spec.value("styles", nlohmann::json::object());
    for (auto& [name, j] : styleSpecs.items()) {
        if (!ReadStyle(name, j, &styles[name], &error)) {
            std::cerr << "textpics: " << error << "\n";
            return 1;
        }
    }
    // Gives null when the entry's style name is not in the map; both callers turn that into an
    // error.
    auto styleOf = [&](const nlohmann::json& entry) -> const TextPicture::Style* {
        auto it = styles.find(entry.value("style", std::string()));
        return it == styles.end() ? nullptr : &it->second;
    };
    const auto languages = spec.value("languages", nlohmann::json::object());
    int written = 0;
    // A missing key or a value of the wrong type in an entry throws, and the handler below turns
    // that into a message and exit code 1.
    try {
        const auto pictures = spec.value("pictures", nlohmann::json::array());
        const auto files = spec.value("files", nlohmann::json::array());
        for (const auto& p : pictures) {
            const std::string name = p.at("name").get<std::string>();
            const TextPicture::Style* style = styleOf(p);
            if (!style) {
                std::cerr << "textpics: picture " << name << " has no known style\n";
                return 1;
            }
            // Keys are language codes that select the text, and values are folder names. With
            // "en": "English", a picture named Title takes its "en" text and goes to
            // LanguageText/English/Title.png under the output folder.
            for (auto& [code, folder] : languages.items()) {
                // A missing translation reads as empty text and is reported as an error, so each
                // picture needs text for every listed language.
                std::string text = p.at("text").value(code, std::string());
                if (text.empty()) {
                    std::cerr << "textpics: picture " << name << " has no " << code << " text\n";
                    return 1;
                }
                if (!Write(text, *style, out + "/LanguageText/" + folder.get<std::string>() + "/" + name + ".png", &error)) {
                    std::cerr << "textpics: " << error << "\n";
                    return 1;
                }
                written++;
            }
        }
        // These entries carry a single text and are written once, whatever the languages. The path
        // may contain subfolders, since SavePng creates them.
        for (const auto& f : files) {
            const std::string path = f.at("path").get<std::string>();
            const TextPicture::Style* style = styleOf(f);
            if (!style) {
                std::cerr << "textpics: file " << path << " has no known style\n";
                return 1;
            }
            if (!Write(f.at("text").get<std::string>(), *style, out + "/" + path + ".png", &error)) {
                std::cerr << "textpics: " << error << "\n";
                return 1;
            }
            written++;
        }
    } catch (const nlohmann::json::exception& e) {
        std::cerr << "textpics: " << specPath << ": " << e.what() << "\n";
        return 1;
    }
    std::cout << "textpics: " << written << " pictures in " << out << "\n";
    return 0;
}
}  // namespace

int main(int argc, char** argv) {
    std::string spec, data, out;
    for (int i = 1; i < argc; i++) {
        if (std::strcmp(argv[i], "--spec") == 0 && i + 1 < argc) spec = argv[++i];
        else if (std::strcmp(argv[i], "--data") == 0 && i + 1 < argc) data = argv[++i];
        else if (std::strcmp(argv[i], "--out") == 0 && i + 1 < argc) out = argv[++i];
        else {
            // Reached by an unknown argument or by an option without its value. Clearing spec
            // makes the check below print the usage even if all three options were already given.
            spec.clear();
            break;
        }
    }
    if (spec.empty() || data.empty() || out.empty()) {
        std::cerr << "usage: textpics --spec FILE --data DATA_DIR --out OUT_DIR\n";
        return 2;
    }
    eng::Log::SetConsole(false);
    // The root must be set before Run, because rendering looks up the fonts by their relative
    // names.
    eng::Resources::SetRoot(data);
    int rc = Run(spec, out);
    // Checked after the run, so the pictures are already on disk when this returns 1. A run that
    // failed itself keeps its own code and message.
    if (rc == 0 && eng::Log::WarningCount() + eng::Log::ErrorCount() > 0) {
        // A missing font falls back silently in the engine; for packaged art that is a build error.
        for (auto& line : eng::Log::Recent()) std::cerr << "textpics: " << line << "\n";
        return 1;
    }
    return rc;
}
