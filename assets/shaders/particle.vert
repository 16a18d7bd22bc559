// Camera-facing quads, one instance per particle.
layout(location = 0) in vec3 a_position;  // quad corner, -0.5..0.5
layout(location = 2) in vec2 a_uv;
layout(location = 3) in vec4 a_particle;  // centre (world) and size (metres)
layout(location = 7) in vec4 a_color;

uniform mat4 u_viewProj;
uniform vec3 u_cameraRight;
uniform vec3 u_cameraUp;

out vec2 v_uv;
out vec4 v_color;

void main() {
    vec3 p = a_particle.xyz + (u_cameraRight * a_position.x + u_cameraUp * a_position.y) * a_particle.w;
    v_uv = a_uv;
    v_color = a_color;
    gl_Position = u_viewProj * vec4(p, 1.0);
}
