/*
 * Turns the JSON value of a sprite or font field into a shared pointer while a file loads. Both
 * loaders clear the target first, take null as no asset and report other failures through the
 * LoadContext, so a failed load leaves the field null. The assets come from RenderAssets and
 * ui::Fonts, both reached through the context's engine.
 */
#include "kiln/ui/ui_fields.h"

#include <string>

#include "kiln/core/engine.h"
#include "kiln/render/render_assets.h"
#include "kiln/render/sprite.h"
#include "kiln/render/sprite_sheet.h"
#include "kiln/render/texture.h"
#include "kiln/ui/font.h"
#include "kiln/ui/fonts.h"

namespace kiln {

void FieldCodec<std::shared_ptr<const Sprite>>::load(std::shared_ptr<const Sprite>& out,
                                                     const Json& json, LoadContext& context) {
    out.reset();
    if (json.is_null()) return;
    if (!json.is_string()) return context.error("expected a sprite name or null");
    const std::string name = json.get<std::string>();
    RenderAssets& assets = RenderAssets::of(context.engine());
    // The size test lets a bare ".png", with no name before the ending, fall through to the sheet
    // lookup.
    if (name.size() > 4 && name.compare(name.size() - 4, 4, ".png") == 0) {
        std::string error;
        std::shared_ptr<Texture> texture = assets.texture(name, error);
        if (!texture) return context.error(error);
        auto sprite = std::make_shared<Sprite>();
        sprite->name = name;
        sprite->rect = {0.0f, 0.0f, static_cast<float>(texture->width()),
                        static_cast<float>(texture->height())};
        // Moved only now, because the rectangle above still reads the texture's size.
        sprite->texture = std::move(texture);
        out = std::move(sprite);
        return;
    }
    // Splits at the first colon: "hud:bar:left" means sprite "bar:left" of sheet "hud". Without a
    // colon, substr(0, npos) keeps the whole name.
    const auto colon = name.find(':');
    const std::string resource = name.substr(0, colon);
    std::shared_ptr<SpriteSheet> sheet = assets.spriteSheet(resource);
    if (!sheet) return context.error("no sprite sheet named \"" + resource + "\"");
    const Sprite* sprite = nullptr;
    if (colon == std::string::npos) {
        // An empty sheet leaves sprite null and ends in the error below, which then shows an empty
        // sprite name.
        if (!sheet->sprites().empty()) sprite = &sheet->sprites().front();
    } else {
        sprite = sheet->find(name.substr(colon + 1));
    }
    if (!sprite)
        return context.error("sprite sheet \"" + resource + "\" has no sprite \"" +
                             name.substr(colon == std::string::npos ? name.size() : colon + 1) +
                             "\"");
    // The sprite keeps its sheet alive.
    out = std::shared_ptr<const Sprite>(sheet, sprite);
}

void FieldCodec<std::shared_ptr<const ui::Font>>::load(std::shared_ptr<const ui::Font>& out,
                                                       const Json& json, LoadContext& context) {
    out.reset();
    if (json.is_null()) return;
    if (!json.is_string()) return context.error("expected a font path or null");
    std::string error;
    out = ui::Fonts::of(context.engine()).font(json.get<std::string>(), error);
    if (!out) context.error(error);
}

}  // namespace kiln
