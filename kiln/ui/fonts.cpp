#include "kiln/ui/fonts.h"

#include "kiln/core/engine.h"
#include "kiln/ui/font.h"

namespace kiln::ui {

Fonts& Fonts::of(Engine& engine) {
    if (Fonts* existing = engine.system<Fonts>()) return *existing;
    return engine.addSystem(std::make_unique<Fonts>(engine));
}

std::shared_ptr<const Font> Fonts::font(std::string_view assetPath, std::string& error) {
    if (auto found = fonts_.find(assetPath); found != fonts_.end()) return found->second;
    auto font = Font::fromAssets(engine_.assets(), assetPath, error);
    if (font) fonts_.emplace(std::string(assetPath), font);
    return font;
}

}  // namespace kiln::ui
