/*
 * Holds a shader and a flat list of named values, found by linear search on the name. The typed
 * setters all go through set(), which raises the version; MaterialBinding compares that number to
 * decide whether to upload the values again. Changing the shader raises it too.
 */
#include "kiln/render/material.h"

#include "kiln/render/shader.h"
#include "kiln/render/texture.h"

namespace kiln {

Material::Material(std::shared_ptr<const Shader> shader, std::string name)
    : name_(std::move(name)) {
    // Going through setShader also copies in the shader's defaults.
    setShader(std::move(shader));
}

std::shared_ptr<Material> Material::instantiate() const {
    auto copy = std::make_shared<Material>(shader_, name_ + " (Instance)");
    // Replaces the defaults the constructor filled in, and brings along values the shader does not
    // use. Textures are shared pointers, so both materials refer to the same Texture objects.
    copy->properties_ = properties_;
    copy->queueOverride_ = queueOverride_;
    return copy;
}

void Material::setShader(std::shared_ptr<const Shader> shader) {
    shader_ = std::move(shader);
    if (shader_) {
        for (const MaterialProperty& p : shader_->defaults()) {
            // Values already present win: a float set to 0.2 stays 0.2 when the new shader's
            // default is 1. Properties of the previous shader stay in the list.
            if (!find(p.name)) properties_.push_back(p);
        }
    }
    ++version_;
}

int Material::renderQueue() const {
    // Zero is a valid override; a negative number hands the choice back to the shader.
    if (queueOverride_ >= 0) return queueOverride_;
    return shader_ ? shader_->state().queue : 2000;
}

void Material::setInt(std::string_view name, int value) {
    set(name, value);
}
void Material::setFloat(std::string_view name, float value) {
    set(name, value);
}
void Material::setColor(std::string_view name, glm::vec4 value) {
    set(name, value);
}
void Material::setTexture(std::string_view name, std::shared_ptr<Texture> texture) {
    set(name, std::move(texture));
}

bool Material::hasProperty(std::string_view name) const {
    return find(name) != nullptr;
}

int Material::getInt(std::string_view name) const {
    const PropertyValue* v = find(name);
    if (!v) return 0;
    if (const int* i = std::get_if<int>(v)) return *i;
    // Truncates towards zero, so 2.9 reads as 2.
    if (const float* f = std::get_if<float>(v)) return static_cast<int>(*f);
    return 0;
}

float Material::getFloat(std::string_view name) const {
    const PropertyValue* v = find(name);
    if (!v) return 0.0f;
    if (const float* f = std::get_if<float>(v)) return *f;
    if (const int* i = std::get_if<int>(v)) return static_cast<float>(*i);
    return 0.0f;
}

glm::vec4 Material::getColor(std::string_view name) const {
    const PropertyValue* v = find(name);
    if (const glm::vec4* c = v ? std::get_if<glm::vec4>(v) : nullptr) return *c;
    return glm::vec4(0.0f);
}

std::shared_ptr<Texture> Material::getTexture(std::string_view name) const {
    const PropertyValue* v = find(name);
    if (const auto* t = v ? std::get_if<std::shared_ptr<Texture>>(v) : nullptr) return *t;
    return nullptr;
}

// The pointer leads into properties_, so it must not be kept across a call that may append a
// property.
const PropertyValue* Material::find(std::string_view name) const {
    for (const MaterialProperty& p : properties_) {
        if (p.name == name) return &p.value;
    }
    return nullptr;
}

void Material::set(std::string_view name, PropertyValue value) {
    // Raised even when the new value equals the old one.
    ++version_;
    for (MaterialProperty& p : properties_) {
        if (p.name == name) {
            // Overwriting in place keeps names unique. The kind may change as well: setInt on a
            // float property leaves an int there.
            p.value = std::move(value);
            return;
        }
    }
    properties_.push_back({std::string(name), std::move(value)});
}

}  // namespace kiln
