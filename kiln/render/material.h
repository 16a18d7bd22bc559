// Material: a shader and named int, float, colour and texture properties. A new material starts
// with the shader's default value for each of its properties. Renderers share one material, or
// hold their own instance (a copy made with instantiate()): changing an instance leaves the
// material it was copied from alone.
#pragma once

#include <cstdint>
#include <glm/vec4.hpp>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "kiln/render/material_property.h"

namespace kiln {

class Shader;
class Texture;

class Material {
public:
    // A null shader is allowed and draws nothing (its renderers are skipped).
    explicit Material(std::shared_ptr<const Shader> shader, std::string name = "Material");

    // A copy with the same shader and property values, named "<name> (Instance)".
    std::shared_ptr<Material> instantiate() const;

    const std::string& name() const { return name_; }
    void setName(std::string name) { name_ = std::move(name); }
    const std::shared_ptr<const Shader>& shader() const { return shader_; }
    // Switches shader; properties the new shader has and this material lacks get its defaults.
    void setShader(std::shared_ptr<const Shader> shader);
    // The shader's queue unless overridden (-1 restores the shader's).
    int renderQueue() const;
    void setRenderQueue(int queue) { queueOverride_ = queue; }

    // Setting a property the shader does not use stores it anyway (a later shader may).
    void setInt(std::string_view name, int value);
    void setFloat(std::string_view name, float value);
    void setColor(std::string_view name, glm::vec4 value);
    void setTexture(std::string_view name, std::shared_ptr<Texture> texture);

    bool hasProperty(std::string_view name) const;
    // Reads convert between int and float; a missing property, or one of another kind, reads as
    // 0, black or nullptr.
    int getInt(std::string_view name) const;
    float getFloat(std::string_view name) const;
    glm::vec4 getColor(std::string_view name) const;
    std::shared_ptr<Texture> getTexture(std::string_view name) const;

    const std::vector<MaterialProperty>& properties() const { return properties_; }
    // Increases with every change, so the renderer can tell a material it has seen before.
    std::uint64_t version() const { return version_; }

private:
    const PropertyValue* find(std::string_view name) const;
    void set(std::string_view name, PropertyValue value);

    std::string name_;
    std::shared_ptr<const Shader> shader_;
    std::vector<MaterialProperty> properties_;
    int queueOverride_ = -1;
    std::uint64_t version_ = 0;
};

}  // namespace kiln
