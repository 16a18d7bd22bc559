// Shared by the lit, unlit and glass shaders: one instance per drawn object.
layout(location = 0) in vec3 a_position;
layout(location = 1) in vec3 a_normal;
layout(location = 2) in vec2 a_uv;
layout(location = 3) in mat4 a_world;
layout(location = 7) in vec4 a_color;

uniform mat4 u_viewProj;
uniform mat4 u_lightViewProj;

out vec3 v_worldPos;
out vec3 v_normal;
out vec2 v_uv;
out vec4 v_color;
out vec4 v_lightPos;

void main() {
    vec4 world = a_world * vec4(a_position, 1.0);
    v_worldPos = world.xyz;
    // The cofactor matrix is the inverse transpose up to a scale: it keeps normals right under
    // non-uniform scale at the cost of three cross products (the fragment stage normalises).
    mat3 m = mat3(a_world);
    mat3 cofactor = mat3(cross(m[1], m[2]), cross(m[2], m[0]), cross(m[0], m[1]));
    v_normal = cofactor * a_normal * sign(dot(m[0], cofactor[0]));
    v_uv = a_uv;
    v_color = a_color;
    v_lightPos = u_lightViewProj * world;
    gl_Position = u_viewProj * world;
}
