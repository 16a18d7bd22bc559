/*
 * Finds or creates the font system of an engine and serves fonts from a map keyed by asset path.
 */
#include "kiln/ui/fonts.h"

#include "kiln/core/engine.h"
#include "kiln/ui/font.h"

namespace kiln::ui {

Fonts& Fonts::of(Engine& engine) {
    if (Fonts* existing = engine.system<Fonts>()) return *existing;
    return engine.addSystem(std::make_unique<Fonts>(engine));
}

std::shared_ptr<const Font> Fonts::font(std::string_view assetPath, std::string& error) {
    auto found = fonts_.find(assetPath);
    if (found == fonts_.end()) {
        // A failed read is stored as well, with its error text, so the path stays answered either
        // way.
        Entry read;
        read.font = Font::fromAssets(engine_.assets(), assetPath, read.error);
        found = fonts_.emplace(std::string(assetPath), std::move(read)).first;
    }
    if (!found->second.font) error = found->second.error;
    return found->second.font;
}

}  // namespace kiln::ui
