// Fonts: the fonts of one engine's texts, each read once and shared with the glyphs baked for it.
// An engine system with no part in the frame, made on first use; it lives as long as its engine.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "kiln/core/engine_system.h"

namespace kiln {
class Engine;
}

namespace kiln::ui {

class Font;

class Fonts : public EngineSystem {
public:
    // The engine's fonts, made on first use.
    static Fonts& of(Engine& engine);

    explicit Fonts(const Engine& engine) : engine_(engine) {}

    // The font at `assetPath` under assets/, read from the engine's assets the first time. On
    // failure: nullptr with `error` set; a font that cannot be read is not read again, and gives
    // the same error each time.
    std::shared_ptr<const Font> font(std::string_view assetPath, std::string& error);

private:
    struct Entry {
        std::shared_ptr<const Font> font;
        std::string error;
    };

    const Engine& engine_;
    std::map<std::string, Entry, std::less<>> fonts_;
};

}  // namespace kiln::ui
