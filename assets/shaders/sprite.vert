// Screen rectangles, one instance per sprite.
layout(location = 0) in vec3 a_position;  // quad corner, -0.5..0.5
layout(location = 3) in vec4 a_rect;      // x, y, width, height
layout(location = 4) in vec4 a_uvRect;    // u0, v0, u1, v1
layout(location = 7) in vec4 a_color;

uniform mat4 u_viewProj;

out vec2 v_uv;
out vec4 v_color;

void main() {
    vec2 t = a_position.xy + 0.5;
    v_uv = mix(a_uvRect.xy, a_uvRect.zw, t);
    v_color = a_color;
    gl_Position = u_viewProj * vec4(a_rect.xy + t * a_rect.zw, 0.0, 1.0);
}
